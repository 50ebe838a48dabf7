#pragma once

// How a module's project page lists, creates, copies, renames, deletes, imports and exports the
// module's projects, whatever they are made of. ProjectManagerForDirectories does the part that is
// the same for every module whose projects are the sub-folders of one root folder, with a module
// folder of the same name on the data disc.
//
// A project name becomes a name inside the root folder: every operation that takes one refuses
// an empty name (18), ".", ".." and names with a separator (12), so none can reach the root
// folder itself, its parent or anything outside it.

#include <cstdint>
#include <string>
#include <vector>

namespace k6200 {

class DataDiscUser;

// The selection list a project page shows.
class ProjectList {
public:
    virtual ~ProjectList() = default;
    // timeStamp: file-time ticks of the project's last change, shown for the selected row; 0 for none.
    virtual void addItem(
        const std::wstring& label, int32_t identifier, const std::vector<std::wstring>& values, int64_t timeStamp)
        = 0;
    // A mark before the label of the item added last (a list glyph code); none by default.
    virtual void markLastItem(uint8_t) { }
};

class ProjectManager {
public:
    virtual ~ProjectManager() = default;

    // The project menu offers copying to the data disc / export.
    virtual bool offersFlashCopy() const = 0;
    virtual bool offersExport() const = 0;
    // Fills the page's list with the projects.
    virtual void fillList(ProjectList& list) = 0;
    // Interface error codes: 9 when the project or target exists.
    virtual int32_t createProject(const std::wstring& name) = 0;
    virtual int32_t copyProject(const std::wstring& name, const std::wstring& newName) = 0;
    virtual int32_t renameProject(const std::wstring& name, const std::wstring& newName) = 0;
    virtual int32_t deleteProject(const std::wstring& name) = 0;
    // Loads and rewrites a project (the page's "Clear data").
    virtual int32_t reworkProject(const std::wstring& name) = 0;
    virtual bool isValidProject(const std::wstring& name) = 0;
    virtual void importFromFlash() = 0;
    // "Export Data" and "Export Project" of the project menu are offered for the project.
    virtual bool canExportData(const std::wstring& name) = 0;
    virtual void exportProject(const std::vector<std::wstring>& names) = 0;
    virtual bool canExportProject(const std::wstring& name) = 0;
    virtual bool copyToFlash(const std::vector<std::wstring>& names) = 0;
    // Called with a project's name after it was copied, reworked or closed.
    virtual void setCurrent(const std::wstring& name) = 0;
    // One row labelled with the name, identifier 0, no values and no time.
    virtual void nameRow(ProjectList& list, const std::wstring& name);

    std::wstring projectPath(const std::wstring& name) const;

    std::wstring rootFolder; // whose sub-folders are the projects
    std::wstring moduleFolder; // the folder name on the data disc
    // The list's title and the caption of the menu key while the list is open: language texts.
    const std::wstring* listTitle = nullptr;
    const std::wstring* menuCaption = nullptr;
};

class ProjectManagerForDirectories : public ProjectManager {
public:
    explicit ProjectManagerForDirectories(DataDiscUser& disc)
        : disc_(disc)
    {
    }

    void fillList(ProjectList& list) override { listProjects(list); }
    // The valid sub-folders of the root folder, by name ignoring the case of A to Z; folders left
    // by an interrupted job are deleted.
    void listProjects(ProjectList& list);
    // 9 when the new name is taken (never replaced), 24 when the move fails.
    int32_t renameProject(const std::wstring& name, const std::wstring& newName) override;
    int32_t deleteProject(const std::wstring& name) override;
    // False for an empty list or when a name is refused.
    bool copyToFlash(const std::vector<std::wstring>& names) override;
    void setCurrent(const std::wstring& name) override;
    // The projects the PC database program left in the module's folder on the data disc.
    void importProjects();

protected:
    DataDiscUser& disc_;
};

} // namespace k6200
