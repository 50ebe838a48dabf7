// The notes the user keeps on the analyser page's tree items and sets.

#include "core/project/ProjectFolder.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "ui/windows/CSelectDialog.h"

void ScreenModulAnalyser::editTreeItemNotices()
{
    if (!treeListHasItems() || list()->hasCheckedItems() || list()->selectedIndex() < 0) {
        return;
    }
    const int index = list()->selectedIndex();
    const auto id = static_cast<uint32_t>(list()->selectedItemId());
    const std::wstring item = controller_.pathText() + L"/" + list()->item(index).label;
    bool changed = false;
    editNotices(k6200::noticesFilePathFor(projectList_.folder(), controller_.projectNameText(), id), item, changed);
    fillTreeListAt(index);
    if (changed) {
        controller_.saveProject();
    }
}

void ScreenModulAnalyser::editSetNotices()
{
    std::wstring path;
    std::wstring item;
    if (controller_.isStructured()) {
        if (!checkSetLoaded()) {
            return;
        }
        path = k6200::noticesFilePathFor(projectList_.folder(), controller_.projectNameText(), controller_.setNode()->id);
        item = controller_.pathText();
    } else {
        item = controller_.projectNameText();
        path = k6200::firstNodeNoticesPath(projectList_.folder(), item);
    }
    bool changed = false;
    editNotices(path, item, changed);
    if (changed) {
        controller_.saveProject();
    }
}
