#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Screen;

namespace k6200 {
class ProjectManager;
}

// The list of a module's projects on its page: the rows its manager gives, the names behind them,
// the selection the "Project" menu acts on, and the menu's operations that every project page does
// the same way: delete, clear and export to the data disc. Each ends with the list open again and
// the row the user worked on selected.
class ProjectListView {
public:
    ProjectListView(Screen& page, int listId, k6200::ProjectManager& manager);

    // Opens the page's list under the busy notice with the manager's projects.
    void open();
    bool isOpen() const;
    bool hasItems() const;
    // The checked projects in list order, or the selected one; first: the row of the first, -1
    // for none.
    std::vector<std::wstring> selection(int& first) const;
    std::vector<std::wstring> selection() const;
    // The project of a row's id; empty for none.
    std::wstring nameOf(int32_t id) const;
    // Opens the list again with the project, or the row (the last for a row past it), selected.
    void reopenAt(const std::wstring& name);
    void reopenAt(int row);

    // After a question, from the disc's module folder and the local folder.
    void deleteSelection();
    // After a question, each reworked under the busy notice and announced on the disc; the first
    // failure ends it and is shown.
    void clearSelection();
    void exportSelection();

    // Right shows the selected project's properties through the page.
    bool rowProperties = false;

private:
    void select(int row);

    Screen& page_;
    int listId_ = 0;
    k6200::ProjectManager& manager_;
    // The names of the rows, by row id.
    std::vector<std::wstring> names_;
};
