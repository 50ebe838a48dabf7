/*
 * Drives ParamEditCycle key by key without a screen, mostly over a small sample dialog. The cycle
 * gets its rows and choices from a ParamRowSource, hands chosen indices or typed texts back to it,
 * and answers keys with a Step: go on, save, cancel or open a text entry. The source edits a copy
 * of the settings, so the caller's own stay untouched until saving. Typed numbers pass through
 * checkEnteredNumber, which is tested alone as well, and an optional ParamChangeTable records
 * which rows were given a value.
 */
#include "ui/model/ParamEditCycle.h"

#include <gtest/gtest.h>

#include "core/util/ParamChangeTable.h"
#include "ui/model/EnteredNumber.h"
#include "ui/model/TypedChoices.h"

namespace {

struct Settings {
    int scheme = 0;
    double frequency = 50.0;
    bool grid = false;
    std::wstring name = L"one";
};

// A dialog over a copy of the caller's settings: a choice row, a choice row with typed entry, a
// toggle, a text row and a title row that cannot be selected.
class SettingsRows : public ParamRowSource {
public:
    explicit SettingsRows(const Settings& settings)
        : edited(settings)
    {
        schemes.add(L"black", 0);
        schemes.add(L"white", 1);
        frequencies.add(L"50", 50.0);
        frequencies.add(L"60", 60.0);
        // Added last, so it has index 2 after 50 and 60. Accepting it leads to a text entry
        // instead of applyChoice.
        frequencies.addManualEntry(L"user");
    }

    // Builds the rows from the present state of edited, so a changed value shows only after the
    // rows were filled again.
    void fillRows(std::vector<ParamRow>& rows) override
    {
        // The false makes the title row impossible to select. Its kind, 1, does not do that: the
        // Save row has the same kind and can be selected.
        rows.push_back({ 9, L"Display", {}, false, 1 });
        rows.push_back({ 2, L"Scheme", schemes.labelOf(edited.scheme, L"???") });
        if (showFrequency)
            rows.push_back({ 3, L"Frequency", std::to_wstring(static_cast<int>(edited.frequency)) });
        rows.push_back({ 4, L"Grid", edited.grid ? L"on" : L"off" });
        rows.push_back({ 5, L"  Name", edited.name });
    }
    // Row 4 flips its value right here and leaves choices empty, which tells the cycle that there
    // is no list to open.
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override
    {
        if (rowId == 2)
            schemes.fill(choices, edited.scheme);
        else if (rowId == 3)
            frequencies.fill(choices, edited.frequency);
        else if (rowId == 4)
            edited.grid = !edited.grid;
    }
    // The index is the position in the list that fillChoices gave for the same row, so both must
    // use the same table.
    void applyChoice(int32_t rowId, int index) override
    {
        if (rowId == 2)
            edited.scheme = *schemes.value(index);
        else if (rowId == 3)
            edited.frequency = *frequencies.value(index);
    }
    // Returning false refuses the text, and edited must then stay as it was. Rows other than 5 are
    // read as a frequency from 1 to 1000, since the frequency row is the one with a manual entry.
    bool parseText(int32_t rowId, std::wstring_view text) override
    {
        if (rowId == 5) {
            edited.name = text;
            return true;
        }
        const NumberCheck check = checkEnteredNumber(text, 1.0, 1000.0);
        if (check.result != NumberCheck::ok) {
            ++refused;
            return false;
        }
        edited.frequency = check.value;
        return true;
    }
    bool isTextRow(int32_t rowId) const override { return rowId == 5; }
    // This and onChoicesClosed just record the calls, so a test can check how often the cycle
    // reported them.
    void onChoiceMoved(int32_t, int index) override { moves.push_back(index); }
    void onChoicesClosed() override { ++closes; }

    Settings edited;
    TypedChoices<int> schemes;
    TypedChoices<double> frequencies;
    bool showFrequency = true;
    int refused = 0;
    int closes = 0;
    std::vector<int> moves;
};

using Step = ParamEditCycle::Step;

// original, rows and cycle must be declared in this order: rows copies original, and cycle works
// on rows.
struct Fixture {
    explicit Fixture(bool readOnly = false)
        : rows(original)
        , cycle(rows, readOnly)
    {
        cycle.start();
    }
    Settings original;
    SettingsRows rows;
    ParamEditCycle cycle;
};

} // namespace

TEST(ParamEditCycle, StartsOnTheFirstSelectableRowAndWrapsOverRowsThatCannotBeSelected)
{
    Fixture f;
    // Five rows come from fillRows; the cycle adds the Save row itself.
    ASSERT_EQ(f.cycle.rows().size(), 6u);
    EXPECT_EQ(f.cycle.rows().back().id, ParamEditCycle::saveRowId);
    EXPECT_EQ(f.cycle.rows().back().kind, 1);
    EXPECT_EQ(f.cycle.selectedRowId(), 2);
    f.cycle.up(); // over the title row to Save
    EXPECT_EQ(f.cycle.selectedRowId(), ParamEditCycle::saveRowId);
    f.cycle.down();
    EXPECT_EQ(f.cycle.selectedRowId(), 2);
}

TEST(ParamEditCycle, ChoosingAValueChangesTheCopyOnlyAndSaveOrEscEndsTheRun)
{
    Fixture f;
    EXPECT_EQ(f.cycle.right(), Step::none);
    ASSERT_TRUE(f.cycle.choicesOpen());
    EXPECT_EQ(f.cycle.selectedChoice(), 0); // the present value
    EXPECT_EQ(f.rows.moves, std::vector<int> { 0 }); // told once when it opens
    f.cycle.choiceDown();
    EXPECT_EQ(f.cycle.acceptChoice(), Step::none);
    EXPECT_FALSE(f.cycle.choicesOpen());
    EXPECT_EQ(f.rows.edited.scheme, 1);
    // The rows were filled again after the choice, so the Scheme row, at index 1 below the title,
    // shows the new label.
    EXPECT_EQ(f.cycle.rows()[1].valueText, L"white");
    EXPECT_EQ(f.cycle.selectedRowId(), 2);
    EXPECT_EQ(f.original.scheme, 0);

    // escape and left only return a Step and leave the cycle usable, so the test can go on
    // pressing keys.
    EXPECT_EQ(f.cycle.escape(), Step::cancel);
    EXPECT_EQ(f.cycle.left(), Step::save);
    f.cycle.up();
    EXPECT_EQ(f.cycle.right(), Step::save); // the Save row
}

TEST(ParamEditCycle, EscOrLeftInTheChoiceListOnlyClosesItAndASecondRightClosesIt)
{
    Fixture f;
    f.cycle.right();
    f.cycle.choiceDown();
    // The list had been moved to index 1, but moving alone applies nothing, so the scheme stays 0.
    f.cycle.closeChoices();
    EXPECT_FALSE(f.cycle.choicesOpen());
    EXPECT_EQ(f.rows.edited.scheme, 0);
    f.cycle.right();
    EXPECT_EQ(f.cycle.right(), Step::none);
    EXPECT_FALSE(f.cycle.choicesOpen());
    // One close came from closeChoices and one from the second right.
    EXPECT_EQ(f.rows.closes, 2);
}

TEST(ParamEditCycle, ValueWithoutAChoiceOpensOnTheManualEntryAndTypedTextsAreChecked)
{
    Fixture f;
    // Changed behind the cycle's back, so rebuild is needed before the row shows 55. The list has
    // only 50 and 60, hence the manual entry is the one to open on.
    f.rows.edited.frequency = 55.0;
    f.cycle.rebuild();
    f.cycle.down();
    ASSERT_EQ(f.cycle.selectedRowId(), 3);
    f.cycle.right();
    EXPECT_EQ(f.cycle.selectedChoice(), 2);
    ASSERT_EQ(f.cycle.acceptChoice(), Step::editText);
    EXPECT_TRUE(f.cycle.choicesOpen()); // stays behind the text entry
    EXPECT_EQ(f.cycle.editTitle(), L"Frequency");
    EXPECT_EQ(f.cycle.editText(), L"55");

    // -5 and 5000 are numbers outside 1 to 1000; the other three are not whole numbers in text
    // form at all, such as 12x with its trailing letter.
    for (const wchar_t* refused : { L"-5", L"abc", L"12x", L"", L"5000" }) {
        f.cycle.right(); // reopens after the previous round closed it
        f.cycle.acceptChoice();
        f.cycle.textEntered(refused);
        EXPECT_EQ(f.rows.edited.frequency, 55.0) << refused;
        EXPECT_FALSE(f.cycle.choicesOpen());
        EXPECT_EQ(f.cycle.rows()[2].valueText, L"55");
    }
    // Each of the five texts reached parseText exactly once.
    EXPECT_EQ(f.rows.refused, 5);
    f.cycle.right();
    f.cycle.acceptChoice();
    // Blanks around a number are accepted.
    f.cycle.textEntered(L" 75 ");
    EXPECT_EQ(f.rows.edited.frequency, 75.0);
    EXPECT_EQ(f.original.frequency, 50.0);
}

TEST(ParamEditCycle, ToggleRowsAndTextRowsOpenNoList)
{
    Fixture f;
    f.cycle.down();
    f.cycle.down();
    ASSERT_EQ(f.cycle.selectedRowId(), 4);
    EXPECT_EQ(f.cycle.right(), Step::none);
    EXPECT_FALSE(f.cycle.choicesOpen());
    // The toggle took effect with the key itself, and the rows were filled again although no list
    // opened.
    EXPECT_EQ(f.cycle.rows()[3].valueText, L"on");

    f.cycle.down();
    ASSERT_EQ(f.cycle.right(), Step::editText);
    EXPECT_EQ(f.cycle.editTitle(), L"Name"); // leading blanks dropped
    f.cycle.textEntered(L"two");
    EXPECT_EQ(f.rows.edited.name, L"two");
    EXPECT_EQ(f.cycle.selectedRowId(), 5);
}

TEST(ParamEditCycle, RebuildKeepsTheSelectedParameterWhenRowsAboveComeAndGo)
{
    Fixture f;
    f.cycle.down();
    f.cycle.down();
    ASSERT_EQ(f.cycle.selectedRowId(), 4);
    f.rows.showFrequency = false;
    f.cycle.rebuild();
    EXPECT_EQ(f.cycle.selectedRowId(), 4);
    // The row was at index 3 and moves up to 2 without the frequency row; the selection follows
    // its id, not its index.
    EXPECT_EQ(f.cycle.selectedRow(), 2);
}

TEST(ParamEditCycle, ReadOnlyHasNoSaveRowAndEveryKeyEndsWithTrue)
{
    // With readOnly set, the cycle adds no Save row to the five from fillRows and selects nothing,
    // which is why the selected row is -1.
    Fixture f(true);
    EXPECT_EQ(f.cycle.rows().size(), 5u);
    EXPECT_EQ(f.cycle.selectedRow(), -1);
    EXPECT_EQ(f.cycle.right(), Step::save);
    EXPECT_EQ(f.cycle.press(1), Step::none);
    EXPECT_FALSE(f.cycle.choicesOpen());
}

TEST(EnteredNumber, ReadsWholeTextsOnly)
{
    struct Case {
        const wchar_t* text;
        std::optional<double> value;
    };
    // A comma counts as the decimal point, and outer blanks are dropped. No value comes from
    // leftover characters, a second sign, or inf and nan, which functions such as wcstod would
    // take as numbers.
    const Case cases[] = {
        { L"12", 12.0 }, { L" 1.5 ", 1.5 }, { L"1,5", 1.5 }, { L"-3", -3.0 }, { L"+4", 4.0 }, { L"2e3", 2000.0 },
        { L"", std::nullopt }, { L"   ", std::nullopt }, { L"12abc", std::nullopt }, { L"abc", std::nullopt },
        { L"1 2", std::nullopt }, { L"+-1", std::nullopt }, { L"inf", std::nullopt }, { L"nan", std::nullopt },
        { L"\u00b5", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseEnteredNumber(c.text), c.value) << std::wstring(c.text).size();
    // The lower limit itself is still allowed.
    EXPECT_EQ(checkEnteredNumber(L"0", 0.0, 10.0).result, NumberCheck::ok);
    EXPECT_EQ(checkEnteredNumber(L"-0.1", 0.0, 10.0).result, NumberCheck::tooSmall);
    EXPECT_EQ(checkEnteredNumber(L"10.5", 0.0, 10.0).result, NumberCheck::tooLarge);
    EXPECT_EQ(checkEnteredNumber(L"x", 0.0, 10.0).result, NumberCheck::notANumber);
}

TEST(ParamEditCycle, WithAChangeTableOnlyRowsGivenAValueAreMarkedAndDifferingRowsShowBlanks)
{
    Fixture f;
    ParamChangeTable table;
    table.reset(10);
    // Marks row 3 as differing, so blanks stand in for its value until the user gives it one; row
    // 2 is not marked and shows its text.
    table.merge(3, false);
    f.cycle.setChangeTable(&table);
    EXPECT_EQ(f.cycle.rowValueText(3, L"50"), L"    ");
    EXPECT_EQ(f.cycle.rowValueText(2, L"black"), L"black");

    // Refused text: the row stays differing.
    f.cycle.down();
    ASSERT_EQ(f.cycle.right(), Step::none);
    // The list stands on 50 at index 0, and one step up wraps round to the manual entry at index
    // 2.
    f.cycle.choiceUp();
    ASSERT_EQ(f.cycle.acceptChoice(), Step::editText);
    // 0 is below the smallest frequency of 1, so parseText refuses it.
    f.cycle.textEntered(L"0");
    EXPECT_FALSE(table.isChanged(3));
    f.cycle.right();
    f.cycle.choiceUp();
    f.cycle.acceptChoice();
    f.cycle.textEntered(L"75");
    EXPECT_TRUE(table.isChanged(3));
    EXPECT_EQ(f.cycle.rowValueText(3, L"75"), L"75");

    // A list closed without a choice marks nothing.
    f.cycle.up();
    f.cycle.right();
    f.cycle.closeChoices();
    EXPECT_FALSE(table.isChanged(2));
    f.cycle.right();
    // Accepting the present value without moving still counts as giving the row a value, unlike
    // closing the list above.
    f.cycle.acceptChoice();
    EXPECT_TRUE(table.isChanged(2));
    EXPECT_FALSE(table.isChanged(4));
}

TEST(ParamEditCycle, ChoicesThatCannotBeChosenAreSkippedAndRefused)
{
    // A single row with three choices, of which b cannot be chosen. The index serves directly as
    // the value, and it starts at 1 so that the list opens on b.
    struct Rows : ParamRowSource {
        void fillRows(std::vector<ParamRow>& rows) override { rows.push_back({ 1, L"Source", std::to_wstring(value) }); }
        void fillChoices(int32_t, std::vector<ParamChoice>& choices) override
        {
            choices.push_back({ 0, L"a", value == 0 });
            choices.push_back({ 0, L"b", value == 1, false });
            choices.push_back({ 0, L"c", value == 2 });
        }
        void applyChoice(int32_t, int index) override { value = index; }
        int value = 1;
    } rows;
    ParamEditCycle cycle(rows);
    cycle.start();
    cycle.right();
    EXPECT_EQ(cycle.selectedChoice(), 1); // the present value, though it cannot be chosen again
    EXPECT_EQ(cycle.acceptChoice(), Step::none);
    // A refused choice leaves the list open, so the user can move on to another one.
    EXPECT_TRUE(cycle.choicesOpen());
    cycle.choiceDown();
    EXPECT_EQ(cycle.selectedChoice(), 2);
    // The first step wraps from c at index 2 to a at 0; the second skips b at 1 and lands on c
    // again.
    cycle.choiceDown();
    cycle.choiceDown();
    EXPECT_EQ(cycle.selectedChoice(), 2); // over b from a
    cycle.acceptChoice();
    EXPECT_EQ(rows.value, 2);
}
