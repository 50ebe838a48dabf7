/*
 * Shows the project's stored trend entries in the page's sub list, from which one is opened as
 * history graphs and several are deleted or exported. The item ids are indexes into the
 * controller's list of trend names, so that list must stay unchanged between open() and the last
 * use of an id. This is why clearing or rebuilding the names comes after the chosen ids were
 * turned into names.
 */
#include "module/analyser/page/AnalyserTrendList.h"

#include <algorithm>
#include <string>

#include "core/files/DataDiscTransfers.h"
#include "core/files/PathText.h"
#include "core/util/Printf.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/model/TrendEntryText.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/pages/Screen.h"
#include "ui/windows/CSelectDialog.h"

AnalyserTrendList::AnalyserTrendList(Screen& page, int listId, k6200::AnalyzerController& controller,
    const k6200::AnalyserMode& mode, AnalyserSetView& set)
    : page_(page)
    , listId_(listId)
    , controller_(controller)
    , mode_(mode)
    , set_(set)
{
}

void AnalyserTrendList::open()
{
    if (!controller_.hasProject() || !page_.openSubList(listId_)) {
        return;
    }
    CSelectDialog& entries = *page_.subList();
    entries.title = AnalyzerTexts.TrendList.str();
    entries.flags.multiCheckCapable = true;
    entries.setMultiCheck(true);
    entries.enterText = &ButtonsTexts.Ok;
    entries.escText = &ButtonsTexts.Cancel;
    const std::wstring openEntry = controller_.trendEntryName();
    int selected = -1;
    const std::vector<std::wstring>& names = controller_.trendNames();
    for (size_t i = 0; i < names.size(); ++i) {
        std::wstring text;
        // Names that give no text are left out, so row and index can drift apart: of names 0 to 3
        // with 1 left out, rows 0, 1 and 2 carry the ids 0, 2 and 3.
        if (!k6200::trendEntryText(names[i], text)) {
            continue;
        }
        const int row = entries.addItem(text, static_cast<int32_t>(i));
        if (names[i] == openEntry) {
            selected = row;
        }
    }
    page_.showList();
    // Without a row for the open entry the last row is selected.
    entries.select(selected >= 0 ? selected : entries.count() - 1);
}

bool AnalyserTrendList::isOpen() const
{
    return page_.subList() != nullptr && page_.subList()->id() == listId_;
}

void AnalyserTrendList::refresh()
{
    if (!isOpen() || page_.subList()->count() == 0) {
        return;
    }
    // open() selects the row of the open entry, so the user's row is noted before and selected
    // again after it.
    const int index = page_.subList()->selectedIndex();
    page_.closeSubList();
    open();
    if (page_.subList() != nullptr) {
        page_.subList()->select(index);
    }
}

void AnalyserTrendList::onChoice(int action, int32_t id)
{
    page_.closeSubList();
    if (action == 1 || action == 4) {
        openEntry(static_cast<size_t>(id));
    }
    // The names are cleared last, whatever the choice, since openEntry() still looks up its index
    // in them.
    controller_.clearTrendList();
}

void AnalyserTrendList::onMenuChoice(int32_t id)
{
    if (id == 38) {
        deleteEntries();
    } else if (id == 39) {
        exportEntries();
    }
}

void AnalyserTrendList::openEntry(size_t index)
{
    showBusyPause(MessagesTexts.Loading);
    const std::wstring name = controller_.trendName(index);
    // An index without a name is passed over without a message, and the view stays as it is.
    if (name.empty()) {
        return;
    }
    if (!controller_.openTrendEntry(name)) {
        showMessage(MessagesTexts.Error);
        return;
    }
    set_.showHistory();
}

std::vector<int32_t> AnalyserTrendList::chosenIds() const
{
    const CSelectDialog& entries = *page_.subList();
    std::vector<int32_t> ids = entries.collectCheckedIds();
    // The selected row counts only when no row is checked.
    if (ids.empty() && entries.selectedIndex() >= 0) {
        ids.push_back(entries.selectedItemId());
    }
    return ids;
}

void AnalyserTrendList::deleteEntries()
{
    if (!isOpen()) {
        return;
    }
    const int first = page_.subList()->selectedIndex();
    const std::vector<int32_t> ids = chosenIds();
    if (ids.empty()
        || !askYesNo(printfText(std::wstring_view(MessagesTexts.DeleteItems.str()), static_cast<int>(ids.size())))) {
        return;
    }
    for (int32_t id : ids) {
        const std::wstring name = controller_.trendName(static_cast<size_t>(id));
        if (name.empty()) {
            continue;
        }
        // The shown entry makes way for the actual view before it is deleted, so the history view
        // does not stay on an entry that is gone.
        if (controller_.isTrendEntryOpen(name)) {
            set_.showActual();
        }
        std::vector<std::wstring> errors;
        if (!controller_.deleteTrendEntry(name, errors)) {
            showMessageLines(MessagesTexts.Error, errors);
            break;
        }
    }
    page_.closeSubList();
    // Reached after a failure too, since earlier entries may already be deleted. The ids in the
    // loop are indexes into the old names, so the rebuild has to wait until here.
    controller_.rebuildTrendList();
    open();
    if (page_.subList() != nullptr && page_.subList()->count() > 0) {
        // The former row is clamped: with 4 entries, row 3 selected and one deleted, row 2 is
        // selected.
        page_.subList()->select(std::clamp(first, 0, page_.subList()->count() - 1));
    }
}

void AnalyserTrendList::exportEntries()
{
    if (!isOpen() || !controller_.hasProject()) {
        return;
    }
    const std::vector<int32_t> ids = chosenIds();
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    // The module folder is made under the disc's root, while the target below is passed on without
    // the root, together with the disc.
    if (root.empty() || !disc.ensureFolderExists(k6200::pathJoin(root, mode_.folderName))) {
        return;
    }
    // The entries go into the project's folder on the disc, beside what an earlier export put there.
    const std::wstring target = k6200::pathJoin(mode_.folderName, controller_.projectNameText());
    for (int32_t id : ids) {
        const std::wstring name = controller_.trendName(static_cast<size_t>(id));
        if (name.empty()) {
            continue;
        }
        if (!k6200::exportToDataDisc(disc, target, controller_.projectPathText(), { name })) {
            break;
        }
        // Unchecked after its own success, so when a failure stops the loop the checks that are
        // left mark the entries not exported.
        page_.subList()->uncheckById(id);
    }
}
