#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LocalizedText;

namespace k6200 {
class ProjectManager;
}

// The "Project" menu of the project pages, decided from the project list and the manager.
namespace projectmenu {

enum ItemId : int32_t {
    Copy = 5,
    Rename = 6,
    Delete = 7,
    ClearData = 8,
    ExportProjectOld = 11,
    ExportData = 12,
    ExportProject = 13,
};

struct Item {
    int32_t id = 0;
    const LocalizedText* text = nullptr;
    bool enabled = false;
};

// The list as the menu sees it: whether it holds projects, whether a row is checked, and the
// selection (the checked rows, or the selected row when none is).
struct ListState {
    bool hasProjects = false;
    bool anyChecked = false;
    std::vector<std::wstring> selection;
};

std::vector<Item> items(k6200::ProjectManager& manager, const ListState& list);

// The row to select once the rows from first on were deleted or changed and count rows are left:
// the same index, or the last row; -1 for an empty list or no row.
int rowAfterChange(int first, int count);

} // namespace projectmenu
