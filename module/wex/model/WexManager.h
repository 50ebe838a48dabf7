#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/files/CopyTask.h"
#include "core/project/ProjectManager.h"

namespace wex {

// The measured data of projects as ".wxd" files in the data disc's folder: each project's data
// files in listing order become <name>.wxd, <name>_1.wxd, ... (overwritten without a question).
class Exporter : public fstask::Copy {
public:
    Exporter(const std::wstring& root, const std::wstring& target, const std::vector<std::wstring>& names);
};

// Meshes "*.wex" from the data disc's root and its "Orvwex" as the mesh of new projects: "Line
// 3.wex" becomes the project "Line 3" holding only its mesh. A copied file is moved off the disc;
// an existing project's mesh is replaced only when the user says so.
class Importer : public fstask::Copy {
public:
    Importer(const std::wstring& disc, const std::wstring& root);

protected:
    void beforeCopy(const std::wstring& source, const std::wstring& target) override;
    void afterCopy(const std::wstring& source, const std::wstring& target) override;
    void nameOf(const std::wstring& path, std::wstring& name) const override;
    bool offersOtherName() const override { return false; }
    int askOnError(int32_t code) override;
};

// The projects of the deflection-shape page: the folders of <data>/Orvwex, exchanged with the
// data disc's "Orvwex".
class Manager : public k6200::ProjectManagerForDirectories {
public:
    // Runs a copy job under the progress dialog with the title.
    using JobRunner = std::function<void(const std::wstring& title, Processor& job)>;

    Manager(k6200::DataDiscUser& disc, JobRunner runJob);

    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return true; }
    int32_t createProject(const std::wstring& name) override;
    // A project with the source's mesh, definition and settings, without its results.
    int32_t copyProject(const std::wstring& name, const std::wstring& newName) override;
    int32_t reworkProject(const std::wstring& name) override;
    bool isValidProject(const std::wstring& name) override;
    void importFromFlash() override;
    bool canExportData(const std::wstring& name) override { return isValidProject(name); }
    void exportProject(const std::vector<std::wstring>& names) override { exportData(names); }
    bool canExportProject(const std::wstring&) override { return true; }

    void exportData(const std::vector<std::wstring>& names);
    void importWexFiles();

private:
    JobRunner runJob_;
};

} // namespace wex
