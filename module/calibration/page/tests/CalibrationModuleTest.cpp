#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "device/usb/UsbUnitTable.h"
#include "module/calibration/page/KpWnd.h"
#include "module/calibration/page/ScreenModulCalib.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ReadOnlyFolder.h"
#include "testing/StationPeer.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CalibDialog.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"

using namespace guitest;

namespace {

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<double> numbersOf(const std::string& line, char separator)
{
    std::vector<double> numbers;
    std::istringstream in(line);
    std::string item;
    while (std::getline(in, item, separator)) {
        if (!item.empty() && item != "\n") {
            numbers.push_back(std::strtod(item.c_str(), nullptr));
        }
    }
    return numbers;
}

// The program started with the calibration module as its start module, the page on an emulated
// unit and a simulated station behind the USB-serial bridge.
class CalibrationModule : public ::testing::Test {
protected:
    CalibrationModule()
    {
        unit = driver.add("EMU0001");
        unit->setRealTimePace(false);
        table.set(0, "EMU0001");
        COrvDlg::registerModulePage(ModuleCalib, [this](const std::wstring&) {
            page = new ScreenModulCalib(driver, table, station.bridges);
            return page;
        });
    }
    ~CalibrationModule() override
    {
        if (fixture) {
            fixture->window().OpenModule(ModuleLauncher, {});
            processEvents();
        }
        fixture.reset();
        COrvDlg::registerModulePage(ModuleCalib, nullptr);
    }

    static std::filesystem::path dataFolder() { return platform::fsPath(k6200::PathTable::current().dataFolder); }
    static std::filesystem::path calibFile() { return platform::fsPath(k6200::PathTable::current().calibConfigPath()); }

    // Starts the program; before it, the page's settings file and an old report lie in the data
    // folder. The settings dialog that opens with the page is saved as it stands. The window
    // takes no keys before it has started, so the answers go to the dialogs themselves.
    void startProgram(const std::string& calibCfg)
    {
        DialogAnswerer answers([this](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                messages.push_back(message->mainText());
                message->endIfRunning(static_cast<int>(answer::Yes));
            } else if (auto* settings = dynamic_cast<CalibDialog*>(&open)) {
                settings->endIfRunning(1); // Save
            }
        });
        fixture.emplace(800, 600, [&](GlobalSettings& settings) {
            settings.open = L"calib";
            std::filesystem::create_directories(dataFolder());
            std::ofstream(calibFile()) << calibCfg;
            std::ofstream(dataFolder() / "report.csv") << "old;\n";
        });
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(fixture->window().currentPage(), page);
        // The units as the user set them up and stored: an ICP accelerometer on the first input.
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        state.setAcSensor(0, k6200::SensorAC::accelerometerDefault());
        Config::instance().writeSensors();
        processEvents();
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        return testing_support::waitUntil([&] {
            processEvents();
            return condition();
        });
    }
    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }
    void savePicture(const char* name) { saveForReview(fixture->window(), name); }

    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
    testing_support::StationPeer station { CommSettings::pageDefaults().descriptor };
    std::optional<MainWindowFixture> fixture;
    ScreenModulCalib* page = nullptr;
    std::vector<std::wstring> messages;
};

} // namespace

TEST_F(CalibrationModule, ARunFromTheKeypadThenOneDrivenByTheStation)
{
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 1000.0, 1000.0 } }; // 1000 mV at 1000 Hz on the first input
    unit->setSignal(signal);
    startProgram("[device]\nproc.settlingLen=8192\nproc.measLen=16384\nproc.measCnt=3\n"
                 "[orv]\nexportCsv=1\ncsvPath=report.csv\n");
    // The old report was emptied on the user's word.
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Delete old data?" });
    EXPECT_EQ(fileText(dataFolder() / "report.csv"), "");
    EXPECT_EQ(page->procedure().proc.measCnt, 3u);
    EXPECT_EQ(page->statusBar()->row(0).left, L"Calibration (AC 1)");
    ASSERT_NE(page->display(), nullptr);

    // Tab takes the ICP supply off every input.
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    page->updateSoftKeys();
    ASSERT_NE(state.acSensor(0)->icp, 0);
    EXPECT_TRUE(key(softkeys::TabKey).enabled);
    pressKey(vk::Tab);
    EXPECT_EQ(state.acSensor(0)->icp, 0);
    EXPECT_EQ(state.acSensor(0)->sensitivity, 1.0f);
    EXPECT_FALSE(key(softkeys::TabKey).enabled);

    // F10 twice with no station: connecting, then idle again without a word.
    pressKey(vk::F10);
    EXPECT_EQ(page->connection(), ScreenModulCalib::Connection::Connecting);
    EXPECT_EQ(page->statusBar()->row(1).left, L"Connecting");
    pressKey(vk::F10);
    EXPECT_EQ(page->connection(), ScreenModulCalib::Connection::Idle);
    EXPECT_EQ(messages.size(), 1u);

    // START from the keypad; three values, then STOP.
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    ASSERT_TRUE(waitFor([&] { return page->result().values.size() == 3; }));
    savePicture("calibration-keypad-run.png");
    pressKey(vk::Return);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring() && !page->reportPending(); }));
    EXPECT_EQ(page->display()->summary().values[0], L"3");
    // The level view: the median frequency, then the three levels.
    const std::vector<double> first = numbersOf(fileText(dataFolder() / "report.csv"), ';');
    ASSERT_EQ(first.size(), 4u) << fileText(dataFolder() / "report.csv");
    EXPECT_NEAR(first[0], 1000.0, 1.0);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(first[i], 1000.0 / std::sqrt(2.0), 1.0);
    }

    // The station connects, sets its own procedure, measures twice and ends the connection.
    pressKey(vk::F10);
    ASSERT_TRUE(waitFor([&] { return page->connection() == ScreenModulCalib::Connection::Connected; }));
    EXPECT_EQ(page->statusBar()->row(1).left, L"Connected");
    EXPECT_EQ(key(softkeys::F10Key).labelText(), L"Disconnect");
    // Its settings start from the defaults: it names its own report, which it may only name.
    EXPECT_EQ(station.ask("s:meas.proc.measCnt=2,meas.proc.settlingLen=8192,meas.proc.measLen=16384,orv.view=1,"
                          "orv.exportCsv=1,orv.csvPath=/tmp/elsewhere.csv;"),
        "1;");
    EXPECT_EQ(station.ask("s:orv.csvPath=station.csv;"), "1;");
    EXPECT_EQ(station.ask("X;"), "1;");
    std::string answer;
    ASSERT_TRUE(waitFor([&] {
        answer = station.ask("g;");
        return answer.rfind("1:2 ", 0) == 0;
    })) << answer;
    ASSERT_TRUE(waitFor([&] { return page->result().values.size() == 2; }));
    EXPECT_EQ(page->procedure().proc.measCnt, 2u);
    savePicture("calibration-station-run.png");
    EXPECT_EQ(station.ask("x;"), "1;");
    ASSERT_TRUE(waitFor([&] { return page->connection() == ScreenModulCalib::Connection::Idle && !page->reportPending(); }));
    EXPECT_FALSE(page->stationServed());
    EXPECT_EQ(messages.size(), 1u) << "an ended connection is no error";
    // The station's frequency view: the two frequencies, in the data folder.
    const std::string line = fileText(dataFolder() / "station.csv");
    const std::vector<double> second = numbersOf(line, ';');
    ASSERT_EQ(second.size(), 2u) << line;
    EXPECT_NEAR(second[0], 1000.0, 1.0);
    EXPECT_EQ(numbersOf(fileText(dataFolder() / "report.csv"), ';').size(), 4u);
    EXPECT_FALSE(std::filesystem::exists("/tmp/elsewhere.csv"));

    // Leaving keeps the station's procedure and gives the user's sensors back.
    pressKey(vk::F9);
    processEvents();
    CalibProcedureConfig kept;
    CommSettings comm;
    ASSERT_TRUE(readCalibFile(calibFile(), kept, comm));
    EXPECT_EQ(kept.proc.measCnt, 2u);
    EXPECT_EQ(kept.view.view, CalibProcedureConfig::View::frequency);
    EXPECT_TRUE(kept.view.exportCsv);
    EXPECT_NE(state.acSensor(0)->icp, 0);
}

// The global menu offers nothing that would change the page's neutral set-up: no trigger,
// spectrum, notices or profiles items, and the signal source is shown but cannot be chosen.
TEST_F(CalibrationModule, TheGlobalMenuLeavesTheSetUpAlone)
{
    startProgram("");
    pressKey(vk::F8);
    const CDrwListBox* menu = page->menu();
    ASSERT_NE(menu, nullptr);
    std::vector<int32_t> offered;
    bool sourceSelectable = true;
    for (int i = 0; i < menu->count(); ++i) {
        offered.push_back(menu->item(i).id);
        if (menu->item(i).id == globalmenu::SignalSource) {
            sourceSelectable = menu->item(i).selectable;
        }
    }
    pressKey(vk::Escape);
    for (int32_t gone :
        { globalmenu::TriggerSettings, globalmenu::SpecSettings, globalmenu::UserNotices, globalmenu::Profiles }) {
        EXPECT_EQ(std::count(offered.begin(), offered.end(), gone), 0) << "item " << gone;
    }
    EXPECT_EQ(std::count(offered.begin(), offered.end(), globalmenu::GlobalSettings), 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), globalmenu::SignalSource), 1);
    EXPECT_FALSE(sourceSelectable);
}

// Without a unit the run ends with the message that none answers; it sends the user to no other
// signal source, as the page measures a unit whatever the source.
TEST_F(CalibrationModule, WithoutAUnitTheRunSaysThatThePageMeasuresAUnitOnly)
{
    startProgram("");
    table.clear();
    {
        DialogAnswerer answerer([this](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                messages.push_back(message->mainText());
                message->endIfRunning(static_cast<int>(answer::Ok));
            }
        });
        pressKey(vk::Return);
        ASSERT_TRUE(waitFor([&] { return !messages.empty() && !page->isMeasuring(); }));
    }
    EXPECT_EQ(messages,
        std::vector<std::wstring> { L"No measuring unit answers.\nThis page measures with a measuring unit only." });
}

// Settings that cannot be written are told, and the file keeps what it held: a save cut short
// would otherwise give the defaults at the next start.
TEST_F(CalibrationModule, SettingsThatCannotBeSavedAreToldAndTheFileKeepsItsOwn)
{
    for (const auto& [width, height] : { std::pair { 800, 600 }, std::pair { 1920, 1080 } }) {
        startProgram("[device]\nproc.measCnt=3\n");
        fixture->window().resize(width, height);
        processEvents();
        const std::string before = fileText(calibFile());
        ASSERT_NE(before.find("proc.measCnt=3"), std::string::npos);
        messages.clear();
        const std::string picture = "calibration-settings-not-saved-" + std::to_string(width) + ".png";
        {
            testing_support::ReadOnlyFolder full(dataFolder());
            DialogAnswerer answers([&](QWidget& open) {
                if (auto* settings = dynamic_cast<CalibDialog*>(&open)) {
                    settings->endIfRunning(1); // Save
                } else if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                    messages.push_back(message->mainText());
                    savePicture(picture.c_str());
                    message->endIfRunning(static_cast<int>(answer::Ok));
                }
            });
            pressKey(vk::F7);
            ASSERT_TRUE(waitFor([&] { return !messages.empty(); }));
        }
        EXPECT_EQ(messages, std::vector<std::wstring> { platform::widePath(calibFile()) + L" not saved" });
        EXPECT_EQ(fileText(calibFile()), before);
        fixture->window().OpenModule(ModuleLauncher, {});
        processEvents();
        fixture.reset();
    }
}
