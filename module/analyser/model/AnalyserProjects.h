#pragma once

// The projects of the analyser page's modules: the folders of the module folder, exchanged with
// the module's folder on the data disc. The list shows with each project whether it has notes
// and, for the analyser, the level its tree starts with.

#include "core/project/ProjectManager.h"
#include "core/project/TreeNode.h"

namespace k6200 {

struct AnalyserMode;

class AnalyserProjects : public ProjectManagerForDirectories {
public:
    AnalyserProjects(DataDiscUser& disc, const AnalyserMode& mode);

    bool offersFlashCopy() const override { return true; }
    bool offersExport() const override { return false; }
    // The projects by name, with the notices mark, the first level's shortcut (analyser only), the
    // route's check mark (route only) and the time of the last change of the script; the markers "script.qtx" of the PC database
    // program are removed from the local projects first.
    void fillList(ProjectList& list) override;
    // A project whose tree is newProjectNode named after the project.
    int32_t createProject(const std::wstring& name) override;
    // The whole folder; 9 when the new name is taken.
    int32_t copyProject(const std::wstring& name, const std::wstring& newName) override;
    // Every result and data set removed.
    int32_t reworkProject(const std::wstring& name) override;
    // Holds results: "Clear Data" can change it.
    bool isValidProject(const std::wstring& name) override;
    void importFromFlash() override { importProjects(); }
    bool canExportData(const std::wstring&) override { return false; }
    void exportProject(const std::vector<std::wstring>&) override { }
    bool canExportProject(const std::wstring&) override { return true; }

    // Every measurement marked for a new pass, results kept; announced on the disc. The code of
    // a tree that could not be written, which is then not announced.
    int32_t clearChecks(const std::wstring& name);
    // The node kind the project's tree starts with.
    int firstLevel(const std::wstring& name) const;

    TreeNode newProjectNode;

private:
    bool showsLevels_ = false;
    bool route_ = false;
};

} // namespace k6200
