/*
 * Edits AC, DC, speed and bearing settings through their dialogs and checks the result in the
 * instrument state and in the settings file. The edit functions open a dialog of their own and
 * block, so run() queues the key presses, and the helpers read the rows of whichever dialog is
 * open at that moment. Both the state and the live settings are shared by all tests: the fixture
 * rebuilds the state around each test, and a test that changes the live settings resets them
 * itself. The key sequences depend on the order of rows and list entries, so a new row or entry
 * can shift them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/bearing/BearingDatabase.h"
#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "platform/FsPath.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgFind.h"
#include "ui/dialogs/ModalParamDlg.h"
#include "ui/dialogs/SensorSettings.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/SensorHelperWindow.h"

using namespace guitest;
using namespace k6200;

namespace {

// The constructor body runs once the main window fixture exists, and the destructor body runs
// while it still does, so the state is reset before the window goes away.
class SensorDialogTest : public ::testing::Test {
protected:
    SensorDialogTest()
    {
        // Starts with fresh units and a known accelerometer on channel 0: unit g and sensitivity
        // 100, which later tests count on.
        state().createUnits(1, 1);
        SensorAC sensor = SensorAC::accelerometerDefault();
        state().setAcSensor(0, sensor);
    }
    ~SensorDialogTest() override
    {
        // Undoes what single tests change in the shared state, so the next test does not start in
        // milliampere mode or with leftover recent bearings.
        state().dcInputInMilliamps = false;
        state().recentBearings.clear();
        state().createUnits(1, 1);
    }

    static InstrumentState& state() { return InstrumentState::instance(); }
    // Valid just while a parameter dialog is the open modal one. With another kind open the
    // reference cast throws std::bad_cast; with none open there is nothing to dereference.
    static ModalParamDlg& dialog() { return dynamic_cast<ModalParamDlg&>(*keyrouting::modalDialog()); }
    // The value texts of the open dialog's rows by label, without the ':' the list adds.
    static std::vector<std::wstring> labels()
    {
        std::vector<std::wstring> out;
        // Goes through the rows of the edit cycle in their order, which includes Save as the last
        // one.
        for (const ParamRow& row : dialog().cycle().rows()) {
            out.push_back(row.label);
        }
        return out;
    }
    // The marker keeps a row that is missing apart from a row that is present but blank; several
    // tests depend on that difference.
    static std::wstring value(int32_t rowId)
    {
        for (const ParamRow& row : dialog().cycle().rows()) {
            if (row.id == rowId) {
                return row.valueText;
            }
        }
        return L"<absent>";
    }
    static void keys(std::initializer_list<uint32_t> pressed)
    {
        for (uint32_t key : pressed) {
            pressKey(key);
        }
    }
    // Runs the edit with the keys pressed once its dialog is open.
    bool run(const std::function<bool()>& edit, std::function<void()> whileOpen)
    {
        whenLoopRuns([whileOpen] {
            whileOpen();
            // Looks the dialog up again, as the keys have normally closed it by now. One still
            // open is ended here so that the edit returns and the test cannot hang.
            if (QWidget* open = keyrouting::modalDialog()) {
                dynamic_cast<MyDialog&>(*open).endIfRunning(-1);
            }
        });
        return edit();
    }
    // Asks the path table at each call, so it gives the file that is current when the test looks.
    static std::filesystem::path settingsFile() { return platform::fsPath(PathTable::current().settingsFile); }

    // Types the next text into each text entry and notes each message box.
    DialogAnswerer answerer { [this](QWidget& open) {
        if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
            // Needs a text in `typed` for each entry that opens. A refused text is used up like
            // any other, so a retry takes the next one.
            entry->entryField().setText(QString::fromStdWString(typed.front()));
            typed.erase(typed.begin());
            pressKey(vk::Return);
        } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            // Some boxes have a main text and no detail; then the main text is noted.
            messages.push_back(message->detailText().empty() ? message->mainText() : message->detailText());
            pressKey(vk::Return);
        }
    } };

    MainWindowFixture fixture;
    std::vector<std::wstring> typed;
    std::vector<std::wstring> messages;
};

} // namespace

// The rows start with ICP, sensitivity, unit and position, so two steps down reach the unit and
// one step up from there is the sensitivity. Choosing V also sets the sensitivity to 1000. Of the
// typed texts "0" is refused and "-2.5" is taken, so a negative sensitivity is valid.
TEST_F(SensorDialogTest, AcUnitVoltSetsTheSensitivityAndATypedZeroIsRefused)
{
    typed = { L"0", L"-2.5" };
    EXPECT_TRUE(run([] { return editAcPoint(0); },
        [] {
            EXPECT_EQ(value(RowSensorUnit), L"g");
            keys({ vk::Down, vk::Down, vk::Right, vk::Up, vk::Up, vk::Return }); // V
            EXPECT_EQ(value(RowSensorUnit), L"V");
            EXPECT_EQ(value(RowSensorSensitivity), L"1000");
            // Sensitivity: 1000 is no entry, so the list opens on "user".
            keys({ vk::Up, vk::Right, vk::Return, vk::Right, vk::Return });
            EXPECT_EQ(value(RowSensorSensitivity), L"-2.5");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Sensitivity: invalid value" });
    EXPECT_EQ(state().acSensor(0)->unit, Unit(UnitVolt));
    EXPECT_FLOAT_EQ(state().acSensor(0)->sensitivity, -2.5f);
    // Sections in the file count from 1, so channel 0 is found under "sensor1".
    EXPECT_FLOAT_EQ(readIniFloat(L"sensor1", L"sensitivity", 0.0f, settingsFile()), -2.5f);
}

TEST_F(SensorDialogTest, GapChannelRowFollowsADisplacementUnitAndATypedAngleIsNormalised)
{
    SensorAC probe = *state().acSensor(0);
    // Micrometres make this a displacement sensor, which is what brings the gap channel row into
    // the dialog.
    probe.unit = Unit(UnitMetre, PrefixMicro);
    state().setAcSensor(0, probe);
    typed = { L"270" };
    EXPECT_TRUE(run([] { return editAcPoint(0); },
        [] {
            EXPECT_NE(value(RowSensorGapChannel), L"<absent>");
            EXPECT_EQ(value(RowSensorGapChannel), L"undef");
            // Position: "user" is the last entry, one up from the first.
            keys({ vk::Down, vk::Down, vk::Down, vk::Right, vk::Up, vk::Return });
            // The typed 270 is brought to its equal angle below zero: 270 - 360 = -90. The same
            // value goes to the state and to the file.
            EXPECT_EQ(value(RowSensorAngle), L"-90");
            // Unit mm/s: the gap channel goes.
            keys({ vk::Up, vk::Right, vk::Up, vk::Up, vk::Return });
            EXPECT_EQ(value(RowSensorUnit), L"mm/s");
            EXPECT_EQ(value(RowSensorGapChannel), L"<absent>");
            pressKey(vk::Left);
        }));
    EXPECT_FLOAT_EQ(state().acSensor(0)->angle, -90.0f);
    EXPECT_FLOAT_EQ(readIniFloat(L"sensor1", L"angle", 0.0f, settingsFile()), -90.0f);
}

// ICP is the first row, so the keys set it to off in the dialog's copy and Escape then drops the
// copy. The file may not exist at all, so the check reads it just when it does.
TEST_F(SensorDialogTest, EscLeavesTheSensorAndTheSettingsFileAlone)
{
    const SensorAC before = *state().acSensor(0);
    EXPECT_FALSE(run([] { return editAcPoint(0); }, [] { keys({ vk::Right, vk::Down, vk::Return, vk::Escape }); }));
    EXPECT_EQ(*state().acSensor(0), before);
    EXPECT_FALSE(
        std::filesystem::exists(settingsFile()) && readIniText(L"sensor1", L"ICP", {}, settingsFile()) == L"off");
}

TEST_F(SensorDialogTest, AllAcSensorsShowDifferingRowsBlankAndApplyOnlyTheChangedRow)
{
    // Two AC channels are needed here. The second gets another sensitivity and ICP setting, so
    // both rows differ between the sensors and show as blanks.
    state().setChannelsPerUnit(2, 1);
    SensorAC second = *state().acSensor(0);
    second.sensitivity = 10.0f;
    second.icp = 0;
    state().setAcSensor(1, second);
    EXPECT_TRUE(run([] { return editAllAcSensors(); },
        [] {
            EXPECT_EQ(value(RowSensorSensitivity), L"    ");
            EXPECT_EQ(value(RowSensorIcp), L"    ");
            // The angle row is left out when all sensors are edited at once.
            EXPECT_EQ(value(RowSensorAngle), L"<absent>");
            keys({ vk::Right, vk::Down, vk::Return }); // ICP off
            EXPECT_EQ(value(RowSensorIcp), L"off");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(state().acSensor(0)->icp, 0);
    EXPECT_EQ(state().acSensor(1)->icp, 0);
    // The sensitivity row was not changed, so its blank must not be written back: 100 and 10 stay
    // with their own sensors.
    EXPECT_FLOAT_EQ(state().acSensor(0)->sensitivity, 100.0f);
    EXPECT_FLOAT_EQ(state().acSensor(1)->sensitivity, 10.0f);
    EXPECT_EQ(readIniText(L"sensor2", L"ICP", {}, settingsFile()), L"off");
}

// Starts with sensitivity 4 and offset 2 so that the reset is visible. Once the sensor's unit is
// mA, the same as the input's, one unit in is one unit out, and the values become 1 and 0.
TEST_F(SensorDialogTest, DcSensorInMilliampereGetsUnitSensitivityAndNoOffset)
{
    state().dcInputInMilliamps = true;
    SensorDC sensor = *state().dcSensor(0);
    sensor.sensitivity = 4.0f;
    sensor.offset = 2.0f;
    state().setDcSensor(0, sensor);
    EXPECT_TRUE(run([] { return editDcSensor(0); },
        [] {
            // The label names the input's unit first, so in this mode it reads mA and not a
            // voltage.
            EXPECT_EQ(labels()[0], L"Sensitivity[mA/mV]");
            // Unit: the list opens on mV; mA is two above it.
            keys({ vk::Down, vk::Down, vk::Right, vk::Up, vk::Up, vk::Return });
            EXPECT_EQ(value(RowSensorUnit), L"mA");
            pressKey(vk::Left);
        }));
    EXPECT_FLOAT_EQ(state().dcSensor(0)->sensitivity, 1.0f);
    EXPECT_FLOAT_EQ(state().dcSensor(0)->offset, 0.0f);
    EXPECT_FLOAT_EQ(readIniFloat(L"sensorDC1", L"DCSensitivity", 0.0f, settingsFile()), 1.0f);
}

TEST_F(SensorDialogTest, TachoLevelAboveTheMaximumIsLimitedAndZeroIsRefused)
{
    // The first two texts go to the trigger level, the third to the minimum speed. "0" is refused.
    // "12" is reported as well, but the row then holds the limit 10. "0.005" is below 0.01 and is
    // refused, so 0.5 stays.
    typed = { L"0", L"12", L"0.005" };
    EXPECT_TRUE(run([] { return editSpeedSensor(0); },
        [] {
            keys({ vk::Right, vk::Right });
            EXPECT_EQ(value(RowTachoThreshold), L"10");
            // Min speed: "user" under 0.5.
            keys({ vk::Down, vk::Down, vk::Right, vk::Down, vk::Return });
            // 50 is the id of the minimum speed row.
            EXPECT_EQ(value(50), L"0.5");
            pressKey(vk::Left);
        }));
    EXPECT_EQ(messages,
        (std::vector<std::wstring> { L"Tacho Trig Level[V]: must be greater than 0",
            L"Tacho Trig Level[V]: must be less or equal to 10", L"Min Speed: must be greater or equal to 0.01 Hz" }));
    EXPECT_FLOAT_EQ(state().speedSensor(0)->triggerThreshold, 10.0f);
    EXPECT_DOUBLE_EQ(state().speedSensor(0)->minimumSpeed, 0.5);
}

TEST_F(SensorDialogTest, BearingIsFoundInTheDatabaseByALowerCasePrefix)
{
    BearingDatabase database;
    std::wstring line;
    const std::filesystem::path csv = fixture.folders().root() / "BearTable.csv";
    BearingConversion report;
    {
        std::FILE* file = std::fopen(csv.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // The names mix upper and lower case, and one has a space in it, to exercise the sorting
        // and the search.
        std::fputs("1;\"6204\";8;7.938;33.5;0;0;0;0;0;0\n2;\"nup 208\";14;11;58;0;0;0;0;0;0\n"
                   "3;\"NU206\";13;9;46;0;0;0;0;0;0\n",
            file);
        std::fclose(file);
    }
    const std::wstring target = PathTable::current().bearingDatabase;
    // The folder for the database is made first, so that the conversion can write its target
    // there.
    std::filesystem::create_directories(platform::fsPath(target).parent_path());
    ASSERT_TRUE(database.ConvertCsv(platform::widePath(csv), target, report)) << database.error();

    std::vector<std::wstring> findLabels;
    // Switches the finder below between the two parts of the test: false makes it inspect the list
    // and pick NU206, true makes it search for 6204.
    bool allBearings = false;
    DialogAnswerer finder([&findLabels, &allBearings](QWidget& open) {
        if (auto* find = dynamic_cast<DlgFindBear*>(&open); find != nullptr && allBearings) {
            find->entryField().setText(QStringLiteral("62"));
            pressKey(vk::Return);
        } else if (find != nullptr) {
            for (int i = 0; i < find->list().count(); ++i) {
                findLabels.push_back(find->list().item(i).label);
            }
            find->entryField().setText(QStringLiteral("xyz"));
            EXPECT_FALSE(find->found());
            // "nu" matches both NU206 and nup208 whatever the case; the first of them in the list
            // is selected.
            find->entryField().setText(QStringLiteral("nu"));
            EXPECT_TRUE(find->found());
            EXPECT_EQ(find->list().selectedText(), L"NU206");
            pressKey(vk::Return);
        }
    });
    EXPECT_TRUE(run([] { return editAcPoint(0); },
        [] {
            // Bearing Type: the row above Save; its list opens on "undef", two below "database".
            keys({ vk::Up, vk::Up, vk::Right, vk::Up, vk::Up, vk::Return });
            EXPECT_EQ(value(RowBearing), L"NU206");
            EXPECT_EQ(value(RowBearingOuterRing), L"inner");
            pressKey(vk::Left);
        }));
    // Sorted without regard to case, so NU206 comes before nup208. The space from the file's "nup
    // 208" is gone.
    EXPECT_EQ(findLabels, (std::vector<std::wstring> { L"6204", L"NU206", L"nup208" }));
    EXPECT_EQ(state().bearing(0)->source, BearingSetting::FromDatabase);
    EXPECT_EQ(std::wstring(state().bearing(0)->bearing.name), L"NU206");
    ASSERT_EQ(state().recentBearings.count(), 1);
    EXPECT_EQ(std::wstring(state().recentBearings.at(0)->name), L"NU206");
    EXPECT_EQ(readIniText(L"BEARING1", L"type", {}, settingsFile()), L"NU206");

    // All bearings from the database: taken into the recent bearings too.
    allBearings = true;
    EXPECT_TRUE(run([] { return editAllBearings(); },
        [] {
            // Walks to the row by its id and not by a count of steps, so the place of the row in
            // this dialog does not matter.
            while (dialog().cycle().selectedRowId() != RowBearing) {
                pressKey(vk::Down);
            }
            pressKey(vk::Right);
            // Choice 0 is the database entry. The walk goes up to it from wherever the list
            // opened, which is now on a bearing that has been set.
            while (dialog().cycle().selectedChoice() != 0) {
                pressKey(vk::Up);
            }
            pressKey(vk::Return);
            pressKey(vk::Left);
        }));
    EXPECT_EQ(std::wstring(state().bearing(0)->bearing.name), L"6204");
    // NU206 from the first part is still there, and 6204 has joined it.
    ASSERT_EQ(state().recentBearings.count(), 2);
}

TEST_F(SensorDialogTest, UserBearingInInchesIsStoredInMillimetres)
{
    // Switches lengths to inches, as the two diameter labels show. These are the live settings, so
    // the test sets 0 again after the run.
    GlobalSettings::live().unitsType = 1;
    typed = { L"1" };
    EXPECT_TRUE(run([] { return editAllBearings(); },
        [] {
            // Bearing type "user", above "undef".
            keys({ vk::Right, vk::Up, vk::Return });
            // Taking "user" brings in the rows for the bearing's geometry. The list of labels also
            // fixes the place of the ball diameter, three steps below the type.
            EXPECT_EQ(labels(),
                (std::vector<std::wstring> { L"Bearing Type", L"Rotating Race", L"Number of Balls",
                    L"Ball Diameter[in]", L"Bearing Pitch Diameter[in]", L"Contact Angle[\u00b0]", L"Save" }));
            keys({ vk::Down, vk::Down, vk::Down, vk::Return });
            // 66 is the id of the ball diameter row. It keeps showing the typed inch while the
            // stored value is 1 * 25.4 = 25.4 mm.
            EXPECT_EQ(value(66), L"1");
            pressKey(vk::Left);
        }));
    GlobalSettings::live().unitsType = 0;
    EXPECT_EQ(state().bearing(0)->source, BearingSetting::GeometryOnly);
    EXPECT_DOUBLE_EQ(state().bearing(0)->bearing.ballDiameter, 25.4);
}

TEST_F(SensorDialogTest, ThePositionPictureShowsWithThePositionChoicesAndTheListEndsAboveIt)
{
    // The picture window has no meta-object of its own: found by its type.
    const auto picture = []() -> const SensorHelperWindow* {
        // Goes through all widgets below the main window and tests each with a cast. A hidden
        // picture counts as none, so null means that the user sees no picture.
        for (const QWidget* child : mainWindow()->findChildren<QWidget*>()) {
            if (const auto* found = dynamic_cast<const SensorHelperWindow*>(child); found != nullptr && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    };
    // Checks one dialog from its first row: no picture before the list opens, a picture with it,
    // and none after Escape has closed the list. The second Escape ends the dialog, which is why
    // both runs return false.
    const auto check = [&picture](int downs) {
        for (int i = 0; i < downs; ++i) {
            pressKey(vk::Down);
        }
        EXPECT_EQ(picture(), nullptr);
        pressKey(vk::Right);
        ASSERT_NE(dialog().choiceList(), nullptr);
        ASSERT_NE(picture(), nullptr);
        // The list's corner is converted to main window coordinates so that it can be compared
        // with the picture's position.
        const QRect list(dialog().choiceList()->mapTo(mainWindow(), QPoint()), dialog().choiceList()->size());
        // At least 20 pixels stay free between them: with the picture's top at 400 the list may
        // reach down to 380.
        EXPECT_LE(list.bottom(), picture()->geometry().top() - 20);
        pressKey(vk::Escape);
        EXPECT_EQ(picture(), nullptr);
        pressKey(vk::Escape);
    };
    // AC: sensitivity, unit, ICP, position; DC: sensitivity, offset, unit, position.
    EXPECT_FALSE(run([] { return editAcPoint(0); }, [&check] { check(3); }));
    EXPECT_FALSE(run([] { return editDcSensor(0); }, [&check] { check(3); }));
}

TEST_F(SensorDialogTest, OkWithoutAChangeSavesNothing)
{
    // Reads the raw bytes, so any rewriting of the file would show. A file that does not exist
    // gives an empty text, which also compares equal if none is created.
    const auto contents = [this] {
        std::ifstream in(settingsFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents();
    // Left is the Save key, yet the edit returns false, since nothing differs from the stored
    // sensor.
    EXPECT_FALSE(run([] { return editAcPoint(0); }, [] { pressKey(vk::Left); }));
    EXPECT_EQ(contents(), before);
}
