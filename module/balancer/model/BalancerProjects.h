#pragma once

// The balancer's projects: single files in its module folder, each copied to the data disc's
// "Orvbalancer" whenever it was created, copied, renamed or changed.

#include "core/project/ProjectManager.h"

namespace k6200 {

class BalancerProjects : public ProjectManager {
public:
    static constexpr wchar_t discFolder[] = L"Orvbalancer";

    explicit BalancerProjects(DataDiscUser& disc);

    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return false; }
    // The files of the folder by name, each with its last change.
    void fillList(ProjectList& list) override;
    // Default settings; imperial units when the global units type says so.
    int32_t createProject(const std::wstring& name) override;
    // Settings and channels of the source, no runs.
    int32_t copyProject(const std::wstring& name, const std::wstring& newName) override;
    int32_t renameProject(const std::wstring& name, const std::wstring& newName) override;
    int32_t deleteProject(const std::wstring& name) override;
    // Clears the runs.
    int32_t reworkProject(const std::wstring& name) override;
    // Run 0 holds data: the only projects "Clear Data" can change.
    bool isValidProject(const std::wstring& name) override;
    void importFromFlash() override { }
    bool canExportData(const std::wstring&) override { return false; }
    void exportProject(const std::vector<std::wstring>&) override { }
    bool canExportProject(const std::wstring&) override { return true; }
    bool copyToFlash(const std::vector<std::wstring>& names) override;
    void setCurrent(const std::wstring& name) override { copyToFlash({ name }); }

private:
    DataDiscUser& disc_;
};

} // namespace k6200
