/*
 * Shows a project manager's items in a page's list and runs delete, clear and export on the
 * selected ones. open() has the manager fill the list through an adapter that also records each
 * label in names_, and a row's id is its index there. Operations collect names through
 * selection(); delete and clear ask first, then reopen the list near the first affected row,
 * because the old rows and ids no longer hold.
 */
#include "module/common/page/ProjectListView.h"

#include <algorithm>

#include "core/project/ProjectManager.h"
#include "module/common/model/ProjectMenu.h"
#include "module/common/page/ItemsQuestion.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/pages/Screen.h"
#include "ui/windows/CSelectDialog.h"

namespace {

// The manager's rows as rows of the list, each with its index as id.
class SelectListRows : public k6200::ProjectList {
public:
    SelectListRows(CSelectDialog& list, std::vector<std::wstring>& names)
        : list_(list)
        , names_(names)
    {
    }
    void addItem(const std::wstring& label, int32_t, const std::vector<std::wstring>& values, int64_t timeStamp) override
    {
        // The id is taken before the label is appended, so the first item gets id 0 and names_[0].
        // Swapping the two steps would shift every id by one.
        list_.addItem(label, static_cast<int32_t>(names_.size()), values.empty() ? std::wstring() : values.front(), true,
            0, timeStamp);
        names_.push_back(label);
        if (timeStamp != 0) {
            list_.flags.timed = true;
        }
    }
    // Marks the row added last, so it has to be called right after that row's addItem().
    void markLastItem(uint8_t glyph) override { list_.setItemGlyph(list_.count() - 1, glyph); }

private:
    CSelectDialog& list_;
    std::vector<std::wstring>& names_;
};

} // namespace

ProjectListView::ProjectListView(Screen& page, int listId, k6200::ProjectManager& manager)
    : page_(page)
    , listId_(listId)
    , manager_(manager)
{
}

void ProjectListView::open()
{
    const BusyNotice notice(MessagesTexts.Loading);
    // Cleared before the list is opened, so names of an earlier list cannot be matched if opening
    // fails.
    names_.clear();
    if (!page_.openList(listId_)) {
        return;
    }
    CSelectDialog& shown = *page_.list();
    if (manager_.listTitle != nullptr) {
        shown.title = *manager_.listTitle;
    }
    shown.setMultiCheck(true);
    shown.flags.multiCheckCapable = true;
    shown.flags.pageKeys = true;
    shown.flags.find = true;
    shown.flags.rightProperties = rowProperties;
    // Esc only cancels the ticks.
    shown.flags.escAllowed = false;
    shown.enterText = &ButtonsTexts.Ok;
    SelectListRows rows(shown, names_);
    manager_.fillList(rows);
    // Can only be decided once the rows are in: an empty list has nothing to confirm.
    shown.flags.enterAllowed = !shown.isEmptyState();
    page_.showList();
}

bool ProjectListView::isOpen() const
{
    return page_.list() != nullptr && page_.list()->id() == listId_;
}

bool ProjectListView::hasItems() const
{
    return isOpen() && !page_.list()->isEmptyState();
}

// Sets first to the first checked row, or to -1 when there is none or the list is not open.
std::vector<std::wstring> ProjectListView::selection(int& first) const
{
    std::vector<std::wstring> names;
    first = -1;
    if (!hasItems()) {
        return names;
    }
    const CSelectDialog& shown = *page_.list();
    for (int row : shown.collectCheckedRows()) {
        first = first < 0 ? row : first;
        // Goes by the item's id rather than its row number, so the name is right whatever the row
        // order.
        names.push_back(nameOf(shown.item(row).id));
    }
    // Unknown ids and empty labels yield empty names, which are dropped. first may then be set
    // although no names are left, so callers test the names.
    std::erase(names, std::wstring());
    return names;
}

std::vector<std::wstring> ProjectListView::selection() const
{
    int first = -1;
    return selection(first);
}

std::wstring ProjectListView::nameOf(int32_t id) const
{
    return id >= 0 && static_cast<size_t>(id) < names_.size() ? names_[static_cast<size_t>(id)] : std::wstring();
}

// Needs an open list, as page_.list() is dereferenced unchecked.
void ProjectListView::select(int row)
{
    page_.list()->select(row);
    page_.showListTitle();
}

void ProjectListView::reopenAt(const std::wstring& name)
{
    open();
    // With duplicate names the first match is selected; a name no longer present leaves the list
    // as open() made it.
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (isOpen() && found != names_.end()) {
        page_.list()->selectById(static_cast<int32_t>(found - names_.begin()));
        page_.showListTitle();
    }
}

void ProjectListView::reopenAt(int row)
{
    open();
    // After deleting row 3 of a list that now has 3 rows, this gives 2, the new last row. An empty
    // list or a row of -1 selects nothing.
    const int kept = hasItems() ? projectmenu::rowAfterChange(row, page_.list()->count()) : -1;
    if (kept >= 0) {
        select(kept);
    }
}

void ProjectListView::deleteSelection()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.empty() || !askAboutItems(MessagesTexts.Delete, MessagesTexts.DeleteItems, names.size(), names.front())) {
        return;
    }
    screenDataDisc().deleteWithProgress(manager_.moduleFolder, manager_.rootFolder, names,
        [this](const std::wstring& name) { return manager_.deleteProject(name); });
    reopenAt(first);
}

void ProjectListView::clearSelection()
{
    int first = -1;
    const std::vector<std::wstring> names = selection(first);
    if (names.empty() || !askAboutItems(MessagesTexts.Clear, MessagesTexts.ClearItems, names.size(), names.front())) {
        return;
    }
    int32_t failure = 0;
    {
        const BusyNotice notice(MessagesTexts.Clearing);
        for (const std::wstring& name : names) {
            // The first failure ends the loop. If the second of three names fails, the first stays
            // reworked and current, and the third is not touched.
            failure = manager_.reworkProject(name);
            if (failure != 0) {
                break;
            }
            manager_.setCurrent(name);
        }
    }
    if (failure != 0) {
        showMessage(MessagesTexts.CannotClearItem, interfaceErrorText(failure));
    }
    // Runs after a failure too, since earlier names may already have changed.
    reopenAt(first);
}

// Copies without asking and does not reopen the list.
void ProjectListView::exportSelection()
{
    const std::vector<std::wstring> names = selection();
    if (!names.empty()) {
        manager_.copyToFlash(names);
    }
}
