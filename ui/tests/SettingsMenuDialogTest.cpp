/*
 * Opens the trigger, spectrum, run-up and speed check settings dialogs and works them with key
 * presses, checking the rows shown while they are open and, once they are closed, the live
 * settings and the settings file. An edit call blocks in its modal loop, so each test hands its
 * key script to run(), which queues it before the dialog opens. Text entries and message boxes
 * that open on top are answered by the fixture from the texts queued in typed, so those are filled
 * before run().
 */
#include <gtest/gtest.h>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "core/units/DisplayUnits.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/dialogs/SettingsMenuDialogs.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;
using namespace k6200;

namespace {

class SettingsMenuDialogTest : public ::testing::Test {
protected:
    static InstrumentState& state() { return InstrumentState::instance(); }
    // Needs an open modal dialog, as the pointer is dereferenced unchecked; one of another kind
    // ends in std::bad_cast.
    static ModalParamDlg& dialog() { return dynamic_cast<ModalParamDlg&>(*keyrouting::modalDialog()); }
    // Gives nullptr for a row the dialog does not show, which the tests also use to check that a
    // row is left out.
    static const ParamRow* row(int32_t rowId)
    {
        for (const ParamRow& r : dialog().cycle().rows()) {
            if (r.id == rowId) {
                return &r;
            }
        }
        return nullptr;
    }
    // The placeholder makes a missing row a readable mismatch instead of a null dereference.
    static std::wstring value(int32_t rowId) { return row(rowId) ? row(rowId)->valueText : L"<absent>"; }
    static std::vector<std::wstring> choiceLabels()
    {
        std::vector<std::wstring> out;
        for (const ParamChoice& choice : dialog().cycle().choices()) {
            out.push_back(choice.label);
        }
        return out;
    }
    static void keys(std::initializer_list<uint32_t> pressed)
    {
        for (uint32_t key : pressed) {
            pressKey(key);
        }
    }
    // Returns what the edit call returns. An ASSERT that fails in the script leaves only the
    // script, so a dialog still open afterwards is ended here with -1; otherwise its loop would go
    // on waiting for keys.
    bool run(const std::function<bool()>& edit, std::function<void()> whileOpen)
    {
        whenLoopRuns([whileOpen] {
            whileOpen();
            if (QWidget* open = keyrouting::modalDialog()) {
                dynamic_cast<MyDialog&>(*open).endIfRunning(-1);
            }
        });
        return edit();
    }
    static std::filesystem::path settingsFile() { return platform::fsPath(PathTable::current().settingsFile); }

    processor_testing::InstrumentReset instrument;
    // Each text entry takes the first text of typed and removes it, so typed needs one text per
    // entry opened, refused values included. Message boxes are noted by their detail text and
    // confirmed; other dialogs are left to the script.
    DialogAnswerer answerer { [this](QWidget& open) {
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            entry->entryField().setText(QString::fromStdWString(typed.front()));
            typed.erase(typed.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            messages.push_back(message->detailText());
            pressKey(vk::Return);
        }
    } };

    MainWindowFixture fixture;
    std::vector<std::wstring> typed;
    std::vector<std::wstring> messages;
};

} // namespace

TEST_F(SettingsMenuDialogTest, TriggerWithTwoUnitsHasNoAmplitudeAndIsCopiedIntoEveryUnit)
{
    state().createUnits(1, 2);
    TriggerSettings stored;
    stored.triggerSource = 3;
    stored.pretrigger = 0;
    *state().triggerSettings(0) = stored;
    SensorTacho tacho = *state().speedSensor(0);
    tacho.pulsesPerRotation = 2.0;
    state().setSpeedSensor(0, tacho);
    typed = { L"-150", L"75", L"12" };
    EXPECT_TRUE(run([] { return editTriggerSettings(); },
        [] {
            // The stored source 3 is not what the dialog shows here: it opens on freerun, and the
            // pre-trigger row is locked with it.
            EXPECT_EQ(value(51), L"freerun");
            EXPECT_EQ(row(54), nullptr);
            EXPECT_EQ(row(55), nullptr);
            EXPECT_FALSE(row(53)->selectable);
            // Trigger source: below the run-up rows, of which only the time change applies.
            keys({ vk::Down, vk::Down, vk::Down, vk::Right });
            ASSERT_EQ(choiceLabels(),
                (std::vector<std::wstring> { L"freerun", L"external", L"manual", L"manual sequential", L"tacho" }));
            EXPECT_FALSE(dialog().cycle().choices().back().selectable);
            pressKey(vk::Up); // over tacho
            // Up from freerun (index 0) wraps round, passes the locked tacho (4) and stops at 3;
            // two more reach external (1).
            EXPECT_EQ(dialog().cycle().selectedChoice(), 3);
            keys({ vk::Up, vk::Up, vk::Return });
            EXPECT_EQ(value(51), L"external");
            // Pre-trigger: the list opens on 0; "user" is five up.
            keys({ vk::Down, vk::Right, vk::Up, vk::Up, vk::Up, vk::Up, vk::Up, vk::Return });
            // The entry of -150 was refused, so the user value is chosen a second time and takes
            // 75.
            keys({ vk::Right, vk::Up, vk::Up, vk::Up, vk::Up, vk::Up, vk::Return });
            EXPECT_EQ(value(53), L"75");
            keys({ vk::Down, vk::Down, vk::Right });
            // The typed 12 is over the limit and becomes 10.
            EXPECT_EQ(value(60), L"10");
            // Left saves and closes the dialog, so the edit call returns true.
            pressKey(vk::Left);
        }));
    EXPECT_EQ(messages,
        (std::vector<std::wstring> {
            L"Pretrig[%]: must be greater or equal to -100", L"External Trig Level[V]: must be less or equal to 10" }));
    // Only unit 0 was given settings before the dialog, yet both units must hold the result.
    for (int32_t u = 0; u < 2; ++u) {
        EXPECT_EQ(state().triggerSettings(u)->triggerSource, 1u);
        EXPECT_EQ(static_cast<int32_t>(state().triggerSettings(u)->pretrigger), 75);
        EXPECT_FLOAT_EQ(state().triggerSettings(u)->externalThreshold, 10.0f);
    }
    // The first unit's section has no number, the second's ends in 2. The default of -1 tells a
    // missing key from a stored value.
    EXPECT_EQ(readIniInt(L"meas settings", L"trig", -1, settingsFile()), 1);
    EXPECT_EQ(readIniInt(L"meas settings2", L"pretrig", -1, settingsFile()), 75);
}

TEST_F(SettingsMenuDialogTest, RunupModeDecidesWhichChangeRowIsEditableAndSmallChangesAreRaised)
{
    TriggerSettings stored;
    stored.runupMode = 2;
    *state().triggerSettings(0) = stored;
    typed = { L"0.01" };
    EXPECT_TRUE(run([] { return editTriggerSettings(); },
        [] {
            EXPECT_TRUE(row(57)->selectable);
            EXPECT_FALSE(row(58)->selectable);
            keys({ vk::Down, vk::Right, vk::Down, vk::Return }); // speed -> time
            EXPECT_FALSE(row(57)->selectable);
            EXPECT_TRUE(row(58)->selectable);
            keys({ vk::Down, vk::Right }); // skips the speed change
            // The typed 0.01 is below the smallest change and is raised to 0.1.
            EXPECT_EQ(value(58), L"0.1");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(state().triggerSettings(0)->runupMode, 3u);
    EXPECT_FLOAT_EQ(state().triggerSettings(0)->runupTime, 0.1f);
}

TEST_F(SettingsMenuDialogTest, EscLeavesTheTriggerSettingsUntouched)
{
    const TriggerSettings before = *state().triggerSettings(0);
    EXPECT_FALSE(run([] { return editTriggerSettings(); },
        [] {
            keys({ vk::Right, vk::Down, vk::Return, vk::Escape });
        }));
    EXPECT_TRUE(state().triggerSettings(0)->equals(before));
    // Getting the default of -1 back shows that the key was not written.
    EXPECT_EQ(readIniInt(L"meas settings", L"TrigMode", -1, settingsFile()), -1);
}

TEST_F(SettingsMenuDialogTest, SpectrumAxisYOffersDecibelsAndXDoesNot)
{
    EXPECT_TRUE(run([] { return editSpecSettings(); },
        [] {
            keys({ vk::Down, vk::Right });
            EXPECT_EQ(choiceLabels(), (std::vector<std::wstring> { L"lin", L"log" }));
            // Escape closes only the open choice list; the dialog stays and takes the next keys.
            keys({ vk::Escape, vk::Down, vk::Right });
            EXPECT_EQ(choiceLabels(), (std::vector<std::wstring> { L"lin", L"log", L"dB" }));
            // Up from lin wraps to the last choice, dB, whose index 2 is the value stored.
            keys({ vk::Up, vk::Return });
            EXPECT_EQ(value(3), L"dB");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(ModuleSettings::live().spec.metricY, 2);
    EXPECT_EQ(readIniInt(L"SPEC SETTINGS", L"metric y", -1, settingsFile()), 2);
}

TEST_F(SettingsMenuDialogTest, RunupMemoryIsKeptInItsRangeAndTheLengthLabelFollowsTheTimeUnit)
{
    typed = { L"0", L"20000", L"-30" };
    EXPECT_TRUE(run([] { return editRunupGlobals(); },
        [] {
            keys({ vk::Right });
            // 0 is raised to 1 without a message, while 20000 is cut to 10000 with one; hence the
            // single message expected below.
            EXPECT_EQ(value(1), L"1");
            keys({ vk::Right });
            EXPECT_EQ(value(1), L"10000");
            keys({ vk::Down, vk::Right, vk::Up, vk::Return }); // minutes
            EXPECT_EQ(row(3)->label, L"Length[minutes]");
            EXPECT_EQ(value(5), L"auto");
            keys({ vk::Down, vk::Down, vk::Down, vk::Right, vk::Down, vk::Return });
            // The typed -30 is taken as 30, also without a message.
            EXPECT_EQ(value(5), L"30");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Max Memory Size[MB]: must be less or equal to 10000" });
    EXPECT_EQ(ModuleSettings::live().runup.maxMemorySize, 10000);
    EXPECT_EQ(ModuleSettings::live().runup.timeUnit, 2);
    EXPECT_EQ(readIniInt(L"RUNUP GLOBALS", L"online trend minutes", -1, settingsFile()), 30);
}

TEST_F(SettingsMenuDialogTest, SpeedCheckTakesTheExpectedSpeedInTheSpeedUnit)
{
    GlobalSettings::live().speedUnit = UnitRpm;
    refreshSpeedUnit();
    typed = { L"1200" };
    EXPECT_TRUE(run([] { return editSpeedCheck(); },
        [] {
            EXPECT_EQ(row(3)->label, L"Expected Speed [RPM]");
            // The first three keys switch the check on; two rows further down, Right opens the
            // entry that takes 1200.
            keys({ vk::Right, vk::Up, vk::Return, vk::Down, vk::Down, vk::Right });
            EXPECT_EQ(value(3), L"1200");
            pressKey(vk::Left);
        }));
    // The unit is a shared live setting, so it is set back to hertz before the test ends.
    GlobalSettings::live().speedUnit = UnitHertz;
    refreshSpeedUnit();
    EXPECT_TRUE(ModuleSettings::live().speedCheck.use);
    // The speed is kept in hertz whatever unit is shown: 1200 RPM / 60 = 20 Hz.
    EXPECT_DOUBLE_EQ(ModuleSettings::live().speedCheck.expectedSpeedHz, 20.0);
    EXPECT_DOUBLE_EQ(readIniDouble(L"SPEED CHECK", L"expected speed hz", 0.0, settingsFile()), 20.0);
}
