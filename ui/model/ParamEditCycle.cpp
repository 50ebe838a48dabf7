/*
 * Runs the editing of a parameter list as a state machine over two lists, the rows and the choices
 * of one row. Key methods move a selection or return a Step that tells the dialog what to do next,
 * while the row source supplies the contents and stores the values. The selected row and the row
 * being edited are separate indices, so the selection can move while a choice list is open. After
 * a value is applied, the choices are closed and the rows are filled again to show it. The rows
 * are empty until start is called.
 */
#include "ui/model/ParamEditCycle.h"

#include <algorithm>

#include "core/util/ParamChangeTable.h"
#include "text/sections/ButtonsTexts.h"

ParamEditCycle::ParamEditCycle(ParamRowSource& source, bool readOnly)
    : source_(source)
    , readOnly_(readOnly)
{
}

bool ParamEditCycle::rowDiffers(int32_t rowId) const
{
    return changes_ != nullptr && changes_->differs(rowId);
}

// Rows that differ show four blanks in place of the value; without a change table the text passes
// through unchanged.
std::wstring ParamEditCycle::rowValueText(int32_t rowId, std::wstring text) const
{
    return rowDiffers(rowId) ? std::wstring(4, L' ') : text;
}

void ParamEditCycle::start()
{
    current_ = 0;
    selected_ = 0;
    rebuild();
}

// Remembers the selected row by id, not by index, because the refill may add, drop or move rows. A
// read-only list gets no Save row and no selection.
void ParamEditCycle::rebuild()
{
    const bool hadRow = selected_ >= 0 && selected_ < static_cast<int>(rows_.size());
    const int32_t keptId = hadRow ? rows_[static_cast<size_t>(selected_)].id : saveRowId;
    rows_.clear();
    source_.fillRows(rows_);
    if (readOnly_) {
        selected_ = -1;
        return;
    }
    rows_.push_back(ParamRow { saveRowId, ButtonsTexts.Save.str(), {}, true, 1 });
    selected_ = 0;
    if (hadRow) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].id == keptId) {
                selected_ = static_cast<int>(i);
                break;
            }
        }
    }
    // The search finds a row here, since the Save row just appended is selectable.
    if (!rows_[static_cast<size_t>(selected_)].selectable)
        selected_ = nextSelectable(selected_, 1);
}

int32_t ParamEditCycle::selectedRowId() const
{
    return selected_ < 0 ? saveRowId : rows_[static_cast<size_t>(selected_)].id;
}

int32_t ParamEditCycle::editedRowId() const
{
    return current_ < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(current_)].id : saveRowId;
}

std::wstring ParamEditCycle::editTitle() const
{
    if (current_ >= static_cast<int>(rows_.size()))
        return {};
    const std::wstring& label = rows_[static_cast<size_t>(current_)].label;
    const size_t first = label.find_first_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : label.substr(first);
}

std::wstring ParamEditCycle::editText() const
{
    if (current_ >= static_cast<int>(rows_.size()))
        return {};
    const ParamRow& row = rows_[static_cast<size_t>(current_)];
    return source_.entryText(row.id, row.valueText);
}

// Walks round the list and checks the starting row last, so a lone selectable row returns itself.
// Adding count keeps the remainder from going negative: from row 0 of 4, step -1 gives 3.
int ParamEditCycle::nextSelectable(int from, int step) const
{
    const int count = static_cast<int>(rows_.size());
    if (count == 0)
        return -1;
    from = std::max(from, 0);
    int i = from;
    do {
        i = (i + step + count) % count;
        if (rows_[static_cast<size_t>(i)].selectable)
            return i;
    } while (i != from);
    return -1;
}

void ParamEditCycle::up()
{
    if (selected_ >= 0)
        selected_ = nextSelectable(selected_, -1);
}

void ParamEditCycle::down()
{
    if (selected_ >= 0)
        selected_ = nextSelectable(selected_, 1);
}

// A press on an unselectable row or outside the list leaves the selection as it was.
ParamEditCycle::Step ParamEditCycle::press(int row)
{
    if (readOnly_ || row < 0 || row >= static_cast<int>(rows_.size()) || !rows_[static_cast<size_t>(row)].selectable)
        return Step::none;
    selected_ = row;
    return right();
}

ParamEditCycle::Step ParamEditCycle::right()
{
    if (readOnly_)
        return Step::save;
    if (selected_ < 0 || !rows_[static_cast<size_t>(selected_)].selectable)
        return Step::none;
    if (rows_[static_cast<size_t>(selected_)].id == saveRowId)
        return Step::save;
    // Acting again on the row whose list is open only closes it; on another row the old list
    // closes and that row's opens.
    if (choicesOpen_) {
        const bool sameRow = selected_ == current_;
        closeChoices();
        if (sameRow)
            return Step::none;
    }
    current_ = selected_;
    return openChoices();
}

ParamEditCycle::Step ParamEditCycle::openChoices()
{
    closeChoices();
    const int32_t rowId = editedRowId();
    choices_.clear();
    source_.fillChoices(rowId, choices_);
    // An empty list has two meanings. A text row asks for the text entry; for any other row the
    // source has already changed the value while filling, so the rows are refilled to show it.
    if (choices_.empty()) {
        if (source_.isTextRow(rowId))
            return Step::editText;
        rebuild();
        return Step::none;
    }
    // The open flag and the selected choice are set before the hooks run, so a hook that queries
    // the cycle finds the new list in place.
    choicesOpen_ = true;
    selectCurrentChoice();
    source_.onChoiceMoved(rowId, selectedChoice_);
    source_.onChoicesOpened(rowId);
    return Step::none;
}

// Prefers the first entry marked current, then a manual entry in last place, then the first entry.
// The list must not be empty, which openChoices checks beforehand.
void ParamEditCycle::selectCurrentChoice()
{
    selectedChoice_ = 0;
    for (size_t i = 0; i < choices_.size(); ++i) {
        if (choices_[i].current) {
            selectedChoice_ = static_cast<int>(i);
            return;
        }
    }
    if (choices_.back().id == manualEntryId)
        selectedChoice_ = static_cast<int>(choices_.size()) - 1;
}

void ParamEditCycle::reopenChoices()
{
    if (choicesOpen_)
        openChoices();
}

void ParamEditCycle::closeChoices()
{
    if (!choicesOpen_)
        return;
    choicesOpen_ = false;
    choices_.clear();
    selectedChoice_ = -1;
    source_.onChoicesClosed();
}

// Stops after one full round, so it returns the present choice when no other can be selected. It
// needs a non-empty list, as count is the divisor; callers ensure this by checking choicesOpen_.
int ParamEditCycle::nextSelectableChoice(int step) const
{
    const int count = static_cast<int>(choices_.size());
    int i = selectedChoice_;
    do {
        i = (i + step + count) % count;
    } while (!choices_[static_cast<size_t>(i)].selectable && i != selectedChoice_);
    return i;
}

void ParamEditCycle::choiceUp()
{
    if (!choicesOpen_)
        return;
    selectedChoice_ = nextSelectableChoice(-1);
    source_.onChoiceMoved(editedRowId(), selectedChoice_);
}

void ParamEditCycle::choiceDown()
{
    if (!choicesOpen_)
        return;
    selectedChoice_ = nextSelectableChoice(1);
    source_.onChoiceMoved(editedRowId(), selectedChoice_);
}

ParamEditCycle::Step ParamEditCycle::acceptChoice()
{
    if (!choicesOpen_ || !choices_[static_cast<size_t>(selectedChoice_)].selectable)
        return Step::none;
    // The list stays open during manual entry and is closed by textEntered.
    if (choices_[static_cast<size_t>(selectedChoice_)].id == manualEntryId)
        return Step::editText;
    // The index refers to choices_, so the choice is applied before closeChoices empties that
    // list. The change is marked before the rebuild, while current_ still points into the same
    // rows.
    source_.applyChoice(editedRowId(), selectedChoice_);
    if (changes_ != nullptr)
        changes_->markChanged(editedRowId());
    closeChoices();
    rebuild();
    return Step::none;
}

void ParamEditCycle::textEntered(std::wstring_view text)
{
    // parseText comes first in the condition so that the text is stored even when there is no
    // change table.
    if (source_.parseText(editedRowId(), text) && changes_ != nullptr)
        changes_->markChanged(editedRowId());
    closeChoices();
    // Also after a refused text: the row shows what is actually stored.
    rebuild();
}
