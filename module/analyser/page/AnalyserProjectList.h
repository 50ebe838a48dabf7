#pragma once

#include <cstdint>
#include <string>

#include "module/analyser/model/AnalyserProjects.h"
#include "module/common/page/ProjectListView.h"

class LocalizedText;
class Screen;

namespace k6200 {
struct AnalyserMode;
}

// The analyser page's list of projects and what its "Project" menu does with them: new projects
// of a level, copy, rename, delete, clear the data or the checks, notes, export to the data disc
// and copies into the other module's folder. Opening the chosen project is the page's.
class AnalyserProjectList {
public:
    // The list id of the page's list while it shows the projects.
    AnalyserProjectList(Screen& page, int listId, const k6200::AnalyserMode& mode);

    // The module folder in the data folder, made when missing.
    void setDataFolder(const std::wstring& dataFolder);
    const std::wstring& folder() const { return projects_.rootFolder; }
    void importFromDisc() { projects_.importFromFlash(); }

    // Opens the page's list, with the project selected when there is one of the name.
    void open(const std::wstring& selected = {});
    bool isOpen() const { return view_.isOpen(); }
    std::wstring nameOf(int32_t id) const { return view_.nameOf(id); }
    // The project a row choice opens (Enter or Right on a project), else empty.
    std::wstring chosenProject(int action, int32_t id) const;
    // A checked project (or the selected one) holds results.
    bool selectionHasData();
    // A choice of the list's "Project" menu.
    void onMenuChoice(int32_t id);
    // The project was changed and closed: the user decides whether it is copied to the data disc
    // (with askExport), else it is announced there.
    void changedAndClosed(const std::wstring& name, bool askExport);

private:
    void newProject(int level);
    void copyProject();
    void renameProject();
    void clearChecks();
    void editNotices();
    // The selected projects copied as sets into another module's folder.
    void copyToModule(int moduleId, const LocalizedText& title);

    Screen& page_;
    const k6200::AnalyserMode& mode_;
    k6200::AnalyserProjects projects_;
    ProjectListView view_;
};
