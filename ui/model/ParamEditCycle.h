#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ParamChangeTable;

// One row of a parameter list; id 0 is the Save row that the cycle appends itself.
struct ParamRow {
    int32_t id = 0;
    std::wstring label;
    std::wstring valueText;
    bool selectable = true;
    int32_t kind = 0; // as a drawn list row: 0 normal, 1 title, 2 always in the normal colour
    std::wstring unitText {}; // drawn in a column after the value
};

// One entry of a row's choice list.
struct ParamChoice {
    int32_t id = 0; // ParamEditCycle::manualEntryId opens the text entry instead
    std::wstring label;
    bool current = false; // stands for the row's present value
    bool selectable = true; // listed, but cannot be chosen when false
};

// What a parameter dialog says about its rows. A dialog edits a copy of its parameters that it
// owns, so every hook changes that copy only and a cancelled run leaves the caller's values alone.
class ParamRowSource {
public:
    virtual ~ParamRowSource() = default;

    virtual void fillRows(std::vector<ParamRow>& rows) = 0;
    // No entries: a text row opens the text entry, any other row changed its value when opened.
    virtual void fillChoices(int32_t /*rowId*/, std::vector<ParamChoice>& /*choices*/) { }
    virtual void applyChoice(int32_t /*rowId*/, int /*choiceIndex*/) { }
    // Stores a typed text; false when it was refused (the dialog has told the user why).
    virtual bool parseText(int32_t /*rowId*/, std::wstring_view /*text*/) { return false; }
    virtual bool isTextRow(int32_t /*rowId*/) const { return false; }
    virtual bool isNumericEntry(int32_t /*rowId*/) const { return true; }
    virtual int maxTextLength(int32_t /*rowId*/) const { return 0; }
    // The text the entry starts with: the row's value text unless the row shows something else.
    virtual std::wstring entryText(int32_t /*rowId*/, const std::wstring& valueText) const { return valueText; }
    virtual void onChoicesOpened(int32_t /*rowId*/) { }
    virtual void onChoicesClosed() { }
    virtual void onChoiceMoved(int32_t /*rowId*/, int /*choiceIndex*/) { }
    // F3 in the open choice list.
    virtual void onChoiceCommand(int32_t /*rowId*/, int /*choiceIndex*/) { }
};

// The edit cycle of a parameter dialog without its windows: the rows with their selection, the
// choice list of one row, and what a key asks the dialog to do next.
class ParamEditCycle {
public:
    static constexpr int32_t saveRowId = 0;
    static constexpr int32_t manualEntryId = 1;

    enum class Step {
        none,
        save, // end the run with the values kept
        cancel, // end the run with the values dropped
        editText, // run the text entry for editedRowId() and hand its result back
    };

    explicit ParamEditCycle(ParamRowSource& source, bool readOnly = false);

    // A dialog that edits several items at once: rows that differ among them show blanks, and a
    // row the user chose or typed a value for is marked changed, so only it is applied to all.
    void setChangeTable(ParamChangeTable* table) { changes_ = table; }
    bool rowDiffers(int32_t rowId) const;
    std::wstring rowValueText(int32_t rowId, std::wstring text) const;

    // Fills the rows and selects the first.
    void start();
    // Refills the rows, keeping the selection on the same parameter (the first row when it went).
    void rebuild();

    // Keys of the row list.
    Step right(); // Enter does the same
    Step left() { return Step::save; }
    Step escape() { return Step::cancel; }
    void up();
    void down();
    // A mouse press on a row: selects it and acts as Enter.
    Step press(int row);

    // Keys of the open choice list.
    Step acceptChoice(); // Enter and Right
    void closeChoices(); // Esc and Left
    void choiceUp();
    void choiceDown();
    // The list of the same row filled anew, after its entries changed.
    void reopenChoices();

    // The text entry ended with Enter; with Esc nothing changes.
    void textEntered(std::wstring_view text);

    bool readOnly() const { return readOnly_; }
    const std::vector<ParamRow>& rows() const { return rows_; }
    int selectedRow() const { return selected_; }
    int32_t selectedRowId() const;
    bool choicesOpen() const { return choicesOpen_; }
    const std::vector<ParamChoice>& choices() const { return choices_; }
    int selectedChoice() const { return selectedChoice_; }
    // The row whose choice list is open or whose text is being entered.
    int32_t editedRowId() const;
    // Title and initial text of the text entry.
    std::wstring editTitle() const;
    std::wstring editText() const;

private:
    Step openChoices();
    void selectCurrentChoice();
    int nextSelectable(int from, int step) const;
    int nextSelectableChoice(int step) const;

    ParamRowSource& source_;
    bool readOnly_;
    ParamChangeTable* changes_ = nullptr;
    std::vector<ParamRow> rows_;
    int selected_ = -1;
    int current_ = 0;
    bool choicesOpen_ = false;
    std::vector<ParamChoice> choices_;
    int selectedChoice_ = -1;
};
