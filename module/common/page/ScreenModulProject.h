#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/pages/ScreenModul.h"

class ProjectListView;

namespace k6200 {
class ProjectManager;
}

// The base of the module pages whose work happens inside one project chosen from a list: the page
// shows the project list until a project is opened, and offers copy, rename, delete, clear and
// export from the list's "Project" menu. Every project operation goes through the derived page's
// manager; the derived page opens, shows and closes the project itself.
class ScreenModulProject : public ScreenModul {
public:
    // The main window opens the page with a project to open at once, or none.
    explicit ScreenModulProject(std::wstring startProject);
    ~ScreenModulProject() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return currentProject_; }
    void fillMenu1(CDrwListBox& menu) override;
    bool goBack() override;
    void onMenu1Choice(int index, int32_t id, const std::wstring& text) override;
    void onListSelect(int action, int listId, int32_t itemId, int index, const std::wstring& text) override;

    // Whether the open project's data changed since it was opened: closing then offers the export.
    virtual bool isProjectModified() const = 0;
    // On entry, before the start project is opened.
    virtual void onProjectHook() { }
    virtual bool openProject(const std::wstring& name) = 0;
    // After a successful open from the list or on entry.
    virtual void onProjectOpened() = 0;
    // Saves what must be saved and closes the open project.
    virtual void closeProject() = 0;
    // The data disc's copy must take a new name with the local project: when it cannot, the local
    // project gets its old name back and the name editor opens again.
    virtual bool renameFollowsDisc() const { return false; }

    // The list of the manager's projects under the busy notice.
    void openProjectList();
    bool openNamedProject(const std::wstring& name);
    void closeCurrentProject();
    // The derived page's Esc: closes the open project and shows the list with it selected.
    void closeAndListProjects();
    const std::wstring& currentProject() const { return currentProject_; }

    static constexpr int projectListId = 2;

protected:
    // Called by the derived page's constructor; the manager is a member of the derived page.
    void useManager(k6200::ProjectManager& manager);

    std::wstring startProject_;

private:
    void copySelectedProject();
    void renameSelectedProject();
    void askExportOnClose(const std::wstring& name);

    k6200::ProjectManager* manager_ = nullptr;
    std::unique_ptr<ProjectListView> projects_;
    std::wstring currentProject_;
};
