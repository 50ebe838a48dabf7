/*
 * Drives modal parameter dialogs with key presses and checks the rows, the saved values and the
 * message boxes. A test builds a dialog on a copy of its settings, then run() queues the keys and
 * blocks in the dialog's own loop until it ends. Text entries and message boxes that open on the
 * way are served by the fixture's answerer, which takes its input from `typed` and collects what
 * it saw. So `typed` has to be filled before the run, in the order in which the entries will open.
 * The date and global settings tests also write to live settings or a clock setter, and put back
 * what they change in the live settings.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/settings/GlobalSettings.h"
#include "core/units/Unit.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CDateTimeDialog.h"
#include "ui/dialogs/CGlobalSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/CheckedNumber.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/TypedChoices.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

// The defaults match entries of the choice tables below: scheme 0 is "black" and 50.0 is "50", so
// both lists open on their first entry.
struct Settings {
    int scheme = 0;
    double frequency = 50.0;
    std::wstring name = L"pump";
};

// A settings dialog as the settings pages build them: a copy of the caller's values, a choice
// row, a choice row with a typed entry checked against limits, and a text row.
class SettingsDlg : public ModalParamDlg {
public:
    explicit SettingsDlg(const Settings& settings, bool readOnly = false)
        : ModalParamDlg(readOnly)
        , edited(settings)
    {
        // The order of the add calls fixes the indexes that applyChoice receives: 0 is black, 1 is
        // white. The frequencies follow the same rule, with "user" behind both values, so one Up
        // from "50" wraps round to it.
        schemes.add(L"black", 0);
        schemes.add(L"white", 1);
        frequencies.add(L"50", 50.0);
        frequencies.add(L"60", 60.0);
        frequencies.addManualEntry(L"user");
    }

    void fillRows(std::vector<ParamRow>& rows) override
    {
        rows.push_back({ 2, L"Background Color", schemes.labelOf(edited.scheme, L"???") });
        rows.push_back({ 3, L"Frequency", fmt(edited.frequency) });
        rows.push_back({ 4, L"Name", edited.name });
    }
    // Row 4 adds nothing here, as its value is typed and has no list.
    void fillChoices(int32_t rowId, std::vector<ParamChoice>& choices) override
    {
        if (rowId == 2) {
            schemes.fill(choices, edited.scheme);
        } else if (rowId == 3) {
            frequencies.fill(choices, edited.frequency);
        }
    }
    // The index counts within the row's table and must belong to an entry with a value, because
    // the result is dereferenced directly. The "user" entry has none; its text arrives through
    // parseText instead.
    void applyChoice(int32_t rowId, int index) override
    {
        if (rowId == 2) {
            edited.scheme = *schemes.value(index);
        } else if (rowId == 3) {
            edited.frequency = *frequencies.value(index);
        }
    }
    // Returns false for a refused text and leaves `edited` as it was. The name takes any text. Any
    // other row is read as a frequency from 1 to 1000: "-5" and "abc" are refused and 50 stays,
    // while "75" is stored as 75.0.
    bool parseText(int32_t rowId, std::wstring_view text) override
    {
        if (rowId == 4) {
            edited.name = text;
            return true;
        }
        const std::optional<double> value = checkedNumber(L"Frequency", text, 1.0, 1000.0, L"Hz");
        if (value) {
            edited.frequency = *value;
        }
        return value.has_value();
    }
    bool isTextRow(int32_t rowId) const override { return rowId == 4; }
    bool isNumericEntry(int32_t rowId) const override { return rowId != 4; }

    // The cast drops the fraction, so 50.0 shows as "50" and 59.9 would show as "59".
    static std::wstring fmt(double value) { return std::to_wstring(static_cast<int>(value)); }

    // Public so that a test can read the result after the run. It is a copy, which is why the
    // caller's Settings stay untouched even after a save.
    Settings edited;
    TypedChoices<int> schemes;
    TypedChoices<double> frequencies;
};

// Holds the main window and the answerer for a test. The answerer's callback uses the vectors
// declared after it; that works because it touches them when a dialog opens, which happens in the
// test body, after the whole fixture is built.
class ParamDialogTest : public ::testing::Test {
protected:
    // Runs the dialog, presses the keys once it is open, and says whether it saved.
    bool run(ModalParamDlg& dialog, std::vector<uint32_t> keys, std::function<void()> whileOpen = {})
    {
        // Queued before runParams because that call does not return until the dialog ends. Keys
        // pressed earlier would find no dialog, and keys pressed later would never be reached.
        whenLoopRuns([keys, whileOpen, &dialog] {
            for (uint32_t key : keys) {
                pressKey(key);
            }
            if (whileOpen) {
                whileOpen();
            }
            // Ends a dialog that the keys left open, so a wrong key sequence shows up as a failed
            // expectation and not as a test that hangs.
            dialog.endIfRunning(-1);
        });
        return dialog.runParams();
    }

    // Types the next text into each text entry that opens and notes each message box.
    DialogAnswerer answerer { [this](QWidget& open) {
        // Reads the field before overwriting it, so `titles` holds the value each entry opened
        // with. There must be one text in `typed` for each entry that opens, since front() on an
        // empty vector is undefined.
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            titles.push_back(entry->entryField().displayText());
            entry->entryField().setText(QString::fromStdWString(typed.front()));
            typed.erase(typed.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            // The two texts of a box go to separate vectors: the detail to `messages`, the main
            // line to `messageMains`. Return then closes the box so that the run can go on.
            messages.push_back(message->detailText());
            messageMains.push_back(message->mainText());
            pressKey(vk::Return);
        }
    } };

    MainWindowFixture fixture;
    std::vector<std::wstring> typed;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> messageMains;
};

} // namespace

// Right opens the list on the current scheme. Down and Return then take "white", which closes the
// list and refreshes the row before anything is saved.
TEST_F(ParamDialogTest, ChoiceListOpensBesideTheRowAndTheChosenValueIsSaved)
{
    const Settings caller;
    SettingsDlg dialog(caller);
    // A failing ASSERT inside the lambda leaves just the lambda, so this flag proves that the
    // checks ran through to the save.
    bool checked = false;
    EXPECT_TRUE(run(dialog, { vk::Right }, [&] {
        const CDrwListBox* choices = dialog.choiceList();
        ASSERT_NE(choices, nullptr);
        EXPECT_EQ(choices->count(), 2);
        EXPECT_EQ(choices->selectedIndex(), 0);
        EXPECT_GE(choices->geometry().left(), dialog.geometry().right());
        EXPECT_EQ(SoftKeyBar::keyboard().entry(softkeys::LeftKey, 0).picture, KeyPictureId::Left);
        pressKey(vk::Down);
        pressKey(vk::Return);
        EXPECT_EQ(dialog.choiceList(), nullptr);
        EXPECT_EQ(dialog.rowList().item(0).valueText, L"white");
        checked = true;
        pressKey(vk::Left); // Save
    }));
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.edited.scheme, 1);
    EXPECT_EQ(caller.scheme, 0);
}

TEST_F(ParamDialogTest, EscLeavesTheCallersValuesAndLeftInTheChoiceListOnlyClosesIt)
{
    Settings caller;
    SettingsDlg dialog(caller);
    // Left has two meanings: with the list open it closes the list without taking "white", and
    // without a list it saves. The second half does choose white, then Escape ends the run
    // unsaved.
    EXPECT_FALSE(run(dialog, { vk::Right, vk::Down, vk::Left }, [&] {
        EXPECT_EQ(dialog.choiceList(), nullptr);
        EXPECT_TRUE(dialog.isRunning());
        pressKey(vk::Right);
        pressKey(vk::Down);
        pressKey(vk::Return);
        pressKey(vk::Escape);
    }));
    EXPECT_EQ(caller.scheme, 0);
}

// Each round opens the list on "50", goes Up to "user" and types one text. The first two are
// refused, and the selection stays on the Frequency row, so the same keys work again.
TEST_F(ParamDialogTest, OutOfRangeTypedValueShowsTheValueErrorAndKeepsTheValue)
{
    typed = { L"-5", L"abc", L"75" };
    SettingsDlg dialog(Settings {});
    // Frequency row, its list, the manual entry: three times.
    EXPECT_TRUE(run(dialog,
        { vk::Down, vk::Right, vk::Up, vk::Return, vk::Right, vk::Up, vk::Return, vk::Right, vk::Up, vk::Return },
        [&] {
            EXPECT_EQ(dialog.rowList().item(1).valueText, L"75");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Frequency: must be greater or equal to 1 Hz",
                            L"Frequency: invalid value" }));
    // Three times "50" shows that neither refused text had reached the edited value when the next
    // entry opened.
    EXPECT_EQ(titles, (std::vector<std::wstring> { L"50", L"50", L"50" }));
    EXPECT_EQ(dialog.edited.frequency, 75.0);
}

// Two steps down reach Name, where Return opens the text entry directly instead of a list. One
// more step down is the Save row, and Return there saves as Left does elsewhere.
TEST_F(ParamDialogTest, TextRowOpensTheTextEntryAndSaveRowEndsTheRun)
{
    typed = { L"fan" };
    SettingsDlg dialog(Settings {});
    EXPECT_TRUE(run(dialog, { vk::Down, vk::Down, vk::Return, vk::Down, vk::Return }));
    EXPECT_EQ(dialog.edited.name, L"fan");
    EXPECT_EQ(dialog.cycle().selectedRowId(), ParamEditCycle::saveRowId);
}

// With nothing to edit, the list holds the three value rows alone, and -1 means that no row is
// selected.
TEST_F(ParamDialogTest, ReadOnlyDialogEndsWithTrueOnEnterAndHasNoSaveRow)
{
    SettingsDlg dialog(Settings {}, true);
    EXPECT_TRUE(run(dialog, { vk::Return }));
    EXPECT_EQ(dialog.rowList().count(), 3);
    EXPECT_EQ(dialog.rowList().selectedIndex(), -1);
}

namespace {

// Gives the expected time in the machine's own time zone, so the check holds wherever the tests
// run. The tm fields count years from 1900 and months from 0: April 2024 becomes 124 and 3. The -1
// lets mktime find out whether daylight saving time applies.
std::time_t localTime(int year, int month, int day, int hour, int minute)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

TEST_F(ParamDialogTest, TwelveHourTimeIsTypedAndSetThroughTheClockSetter)
{
    // Selects a date format with a.m. and p.m. rows. The live settings are shared, so the test
    // puts 0 back at its end.
    GlobalSettings::live().dateFormat = 2;
    std::vector<std::time_t> set;
    CDateTimeDialog dialog([&set](std::time_t t) -> std::optional<std::string> {
        set.push_back(t);
        return std::nullopt;
    });
    // Half past midnight: the hour row shows hour 0 as "12" a.m.
    dialog.loadLocalTime(makeSystemTime(2024, 4, 10, 0, 30));
    // The hour is typed before the day, matching the key order: three steps down to row 3, three
    // more to row 6 for p.m., then four up to the day in row 2.
    typed = { L"1", L"31" };
    // Hour: 12 a.m. becomes 1; p.m.; day 31 of April becomes 30.
    EXPECT_TRUE(run(dialog, { vk::Down, vk::Down, vk::Down, vk::Return, vk::Down, vk::Down, vk::Down, vk::Right,
                                vk::Down, vk::Return, vk::Up, vk::Up, vk::Up, vk::Up, vk::Return },
        [&] {
            EXPECT_EQ(titles, (std::vector<std::wstring> { L"12", L"10" }));
            EXPECT_EQ(dialog.rowList().item(2).valueText, L"30");
            EXPECT_EQ(dialog.rowList().item(3).valueText, L"01");
            EXPECT_EQ(dialog.rowList().item(6).valueText, L"p.m.");
            pressKey(vk::Left);
        }));
    EXPECT_TRUE(dialog.storeLocalTime());
    // One call in total for the run and storeLocalTime together. The expected hour is 13, as 1
    // with p.m. is 12 + 1.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0], localTime(2024, 4, 30, 13, 30));
    GlobalSettings::live().dateFormat = 0;
}

// The setter's returned text means refusal, and no value means success. No dialog is run here; the
// box that storeLocalTime opens is closed by the fixture's answerer.
TEST_F(ParamDialogTest, RefusedClockChangeIsReported)
{
    CDateTimeDialog dialog([](std::time_t) -> std::optional<std::string> { return "Access denied"; });
    dialog.loadLocalTime(makeSystemTime(2024, 4, 10, 9, 5));
    EXPECT_FALSE(dialog.storeLocalTime());
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Access denied" }));
    EXPECT_EQ(messageMains, (std::vector<std::wstring> { L"Date and time could not be set" }));
}

TEST_F(ParamDialogTest, GlobalSettingsShowThePowerFrequencyInTheFrequencyUnitAndStoreHertz)
{
    GlobalSettings caller = GlobalSettings::factory();
    caller.frequencyUnit = k6200::UnitCpm;
    caller.utilityFreq = 50.0;
    // Both route flags start off so that the routeSave check after the run can tell a typed value
    // from a choice.
    caller.routeGraphVisibility = false;
    caller.routeSave = false;
    typed = { L"3600" };
    CGlobalSettingsDialog dialog(caller, { L"ENG" });
    // Power/line frequency is the sixth row; its list opens on 3000 (50 Hz); the manual entry.
    EXPECT_TRUE(run(dialog, { vk::Down, vk::Down, vk::Down, vk::Down, vk::Down, vk::Right }, [&] {
        ASSERT_NE(dialog.choiceList(), nullptr);
        EXPECT_EQ(dialog.choiceList()->selectedText(), L"3000");
        EXPECT_EQ(dialog.rowList().item(5).label, L"Power/Line Frequency[CPM]:");
        pressKey(vk::Down);
        pressKey(vk::Down);
        pressKey(vk::Return);
        EXPECT_EQ(dialog.rowList().item(5).valueText, L"3600");
        pressKey(vk::Left);
    }));
    EXPECT_EQ(titles, std::vector<std::wstring> { L"3000" });
    // The row works in CPM and the setting in hertz: 50 * 60 gives the 3000 shown, and the typed
    // 3600 / 60 gives 60.
    EXPECT_DOUBLE_EQ(dialog.settings().utilityFreq, 60.0);
    EXPECT_FALSE(dialog.settings().routeSave); // a typed value is no choice
    EXPECT_EQ(caller.utilityFreq, 50.0);
    for (int i = 0; i < dialog.rowList().count(); ++i) {
        EXPECT_NE(dialog.rowList().item(i).id, 10) << "one language: no language row";
    }
}

// Starts from the same two flags as the test before, but takes an entry from a list. That switches
// routeSave on in the dialog's copy although the changed row is a different one. Two languages are
// offered, so the language row is present too, at position 9.
TEST_F(ParamDialogTest, GlobalSettingsChoicesChangeTheCopyAndKeepRouteResultsSaved)
{
    GlobalSettings caller = GlobalSettings::factory();
    caller.routeGraphVisibility = false;
    caller.routeSave = false;
    caller.language = L"CZE";
    CGlobalSettingsDialog dialog(caller, { L"CZE", L"ENG" });
    // Display Small Values: off -> on.
    EXPECT_TRUE(run(dialog, { vk::Right, vk::Up, vk::Return, vk::Left }));
    EXPECT_TRUE(dialog.settings().smallNumVisible);
    EXPECT_TRUE(dialog.settings().routeSave);
    EXPECT_EQ(dialog.rowList().item(9).valueText, L"CZE");
    EXPECT_FALSE(caller.smallNumVisible);
}
