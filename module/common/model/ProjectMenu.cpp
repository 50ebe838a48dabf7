/*
 * Decides from the list's state and the manager's answers which project menu entries exist and
 * which are enabled, and which row is selected after a change. Nothing is kept between calls.
 */
#include "module/common/model/ProjectMenu.h"

#include <algorithm>

#include "core/project/ProjectManager.h"
#include "text/sections/MenuProjectTexts.h"

namespace projectmenu {

namespace {

template <typename Test>
bool anySelected(const ListState& list, Test test)
{
    // False for an empty selection, which disables the entries tested this way.
    return std::any_of(list.selection.begin(), list.selection.end(), test);
}

} // namespace

std::vector<Item> items(k6200::ProjectManager& manager, const ListState& list)
{
    // One checked row is enough to disable copying and renaming; deleting stays enabled.
    const bool single = list.hasProjects && !list.anyChecked;
    std::vector<Item> menu {
        { Copy, &MenuProjectTexts.Copy, single },
        { Rename, &MenuProjectTexts.Rename, single },
        { Delete, &MenuProjectTexts.Delete, list.hasProjects },
        { ClearData, &MenuProjectTexts.ClearData,
            anySelected(list, [&](const std::wstring& name) { return manager.isValidProject(name); }) },
    };
    if (manager.offersExport()) {
        menu.push_back({ ExportData, &MenuProjectTexts.ExportData,
            anySelected(list, [&](const std::wstring& name) { return manager.canExportData(name); }) });
    }
    if (manager.offersFlashCopy()) {
        // Named plainly as the export when no data export stands beside it.
        menu.push_back({ ExportProject, manager.offersExport() ? &MenuProjectTexts.ExportProject : &MenuProjectTexts.Export,
            anySelected(list, [&](const std::wstring& name) { return manager.canExportProject(name); }) });
    }
    return menu;
}

int rowAfterChange(int first, int count)
{
    if (count <= 0 || first < 0) {
        return -1;
    }
    // With 3 rows left, first 5 gives 2 and first 1 stays 1.
    return std::min(first, count - 1);
}

} // namespace projectmenu
