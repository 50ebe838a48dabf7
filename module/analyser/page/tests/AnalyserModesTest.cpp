#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasuringUnit.h"
#include "core/paths/PathTable.h"
#include "core/project/NodeContent.h"
#include "core/project/ProjectAnalyser.h"
#include "core/project/TreeNode.h"
#include "core/result/StoreTrigger.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/textfile/UnicodeTextFile.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "online/cell/OnlineData.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/LogCapture.h"
#include "testing/SharedNames.h"
#include "testing/SourceDir.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {

size_t entriesIn(const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder)) {
        return 0;
    }
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Trend entries of the project folder whose data folder holds a result.
size_t entriesWithResults(const std::filesystem::path& project)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(project)) {
        const std::filesystem::path data = entry.path() / "data";
        if (!std::filesystem::is_directory(data)) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(data)) {
            if (file.is_regular_file() && file.file_size() > 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

TEST(AnalyserModes, AMachineWithASpeedModeMeasuresItsSpeedFirst)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel1, { typeText(L"Line") }));
    pressKey(vk::Return);
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->title, L"Set List") << "a project whose top is a machine";
    k6200::TreeNode* machine = page->controller().currentNode();
    ASSERT_NE(machine, nullptr);
    std::get<k6200::MachineRecord>(machine->content.record()).flag = 1;
    page->controller().setCurrentNode(machine);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Motor") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    k6200::DataBuffer* spectrum = page->graphs()->graphAt(0)->dataBuffer();

    s.pressAnswering(vk::Return, {});
    EXPECT_NE(page->speedDetectionBuffer(), nullptr) << "the speed detection runs first";
    EXPECT_FALSE(spectrum->hasResult);
    ASSERT_TRUE(s.waitForResult(*spectrum)) << "the measurement follows by itself";
    EXPECT_TRUE(page->controller().hasMachineSpeed());
    EXPECT_GT(page->controller().speed(), 0.0);
    s.pressAnswering(vk::Escape, {});
    EXPECT_TRUE(s.waitForRunEnd());
}

TEST(AnalyserModes, TheDemoSourceIsMeasuredLikeAUnit)
{
    AnalyserScenario s(true);
    s.openFromLauncher(ModuleAnalyser);
    k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Demo");
    ASSERT_NE(spectrum, nullptr);
    s.pressAnswering(vk::Return, {});
    ASSERT_TRUE(s.waitForResult(*spectrum));
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.SaveData));
    EXPECT_EQ(entriesIn(s.dataFolder() / "Orvanalyser" / "Demo" / "data"), 1u);
}

TEST(AnalyserModes, ARouteIsWalkedWithStartAndStartNext)
{
    AnalyserScenario s;
    GlobalSettings::live().routeStartButton = 1;
    // Results are kept by the question before the next point, not saved after each run.
    GlobalSettings::live().routeSave = false;
    GlobalSettings::live().askSaveData = true;
    // The launcher has no route icon: the route opens from the "open" setting, as the main window
    // opens a module at its start.
    s.fixture().window().OpenModule(ModuleRoute, {});
    processEvents();
    ScreenModulAnalyser* page = s.page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->list()->title, L"Route List");
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Round") }));
    pressKey(vk::Return);
    EXPECT_EQ(page->list()->title, L"Machine List");
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Fan") }));
    pressKey(vk::Return);
    EXPECT_EQ(page->list()->title, L"Point List");
    for (const wchar_t* point : { L"P1", L"P2" }) {
        ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(point) }));
        // Right opens the point's measurements in the route.
        pressKey(vk::Right);
        EXPECT_EQ(page->list()->title, L"Meas List");
        ASSERT_TRUE(s.choose(vk::F5, MenuMeasTexts.NewAdvanced, { typeText(L"S"), defineType(L"spectrum") }));
        EXPECT_EQ(page->list()->count(), 1);
        pressKey(vk::Escape);
    }
    // The first point: START on the list measures it in its graphs.
    while (page->list()->selectedIndex() > 0) {
        pressKey(vk::Up);
    }
    s.pressAnswering(vk::Return, {});
    ASSERT_NE(page->graphs(), nullptr);
    ASSERT_TRUE(s.waitForRunEnd());
    EXPECT_EQ(page->controller().setTitleText(), L"P1");
    s.savePicture("route-point-measured");

    // START NEXT: "Save data?", then the next point is opened and measured.
    s.pressAnswering(vk::Return, { press(vk::Return) });
    ASSERT_TRUE(s.waitForRunEnd());
    EXPECT_EQ(page->controller().setTitleText(), L"P2");
    EXPECT_EQ(entriesIn(s.dataFolder() / "Orvroute" / "Round" / "data"), 1u) << "P1's result";

    // After the last point START NEXT saves and goes up to the machines, the walked one selected.
    s.pressAnswering(vk::Return, { press(vk::Return) });
    EXPECT_EQ(entriesIn(s.dataFolder() / "Orvroute" / "Round" / "data"), 2u);
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->title, L"Machine List");
    EXPECT_EQ(page->list()->selectedText(), L"Fan");

    // "Clear Checks" on the machine takes the walked marks off its points, asking nothing; on the
    // route list it does so for the whole route.
    const std::wstring root = page->mode().localFolder(k6200::PathTable::current().dataFolder);
    auto walked = [&] {
        k6200::ProjectAnalyser project;
        EXPECT_EQ(project.open(root, L"Round"), 0);
        int count = 0;
        for (const auto& node : project.nodes) {
            const k6200::MeasurementRecord* measurement = node->content.measurement();
            count += measurement != nullptr && measurement->measuredState != 0 ? 1 : 0;
        }
        return count;
    };
    pressKey(vk::Escape);
    ASSERT_EQ(page->list()->id(), ScreenModulAnalyser::ProjectList);
    EXPECT_EQ(walked(), 2);
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.ClearChecks));
    EXPECT_EQ(page->list()->selectedText(), L"Fan");
    pressKey(vk::Escape);
    EXPECT_EQ(walked(), 0);

    {
        k6200::ProjectAnalyser project;
        ASSERT_EQ(project.open(root, L"Round"), 0);
        for (const auto& node : project.nodes) {
            if (k6200::MeasurementRecord* measurement = node->content.measurement()) {
                measurement->measuredState = k6200::MeasurementRecord::ResultStored;
            }
        }
        ASSERT_EQ(project.save(), 0);
    }
    EXPECT_EQ(walked(), 2);
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.ClearChecks));
    EXPECT_EQ(walked(), 0);
    EXPECT_EQ(page->list()->selectedText().rfind(L"Round", 0), 0u);
}

TEST(AnalyserModes, ARunupSavesContinuouslyAndRollsOver)
{
    AnalyserScenario s;
    // Portions of 1 MiB.
    ModuleSettings::live().runup.maxMemorySize = 1;
    s.openFromLauncher(ModuleRunup);
    ScreenModulAnalyser* page = s.page();
    EXPECT_EQ(page->list()->title, L"Set List");
    k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuProjectTexts.New, L"Ramp");
    ASSERT_NE(spectrum, nullptr);
    const std::filesystem::path project = s.dataFolder() / "Orvrunup" / "Ramp";
    const size_t before = entriesIn(project);

    s.pressAnswering(vk::Return, {});
    ASSERT_TRUE(s.waitForResult(*spectrum));
    // The first portion is due at once: one trend entry.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return entriesIn(project) == before + 1;
    }));
    // A portion's volume is reached: the timer closes the entry and opens the next, which the
    // following results go to (an entry that got none is dropped when it closes).
    StoreTrigger::instance().addData(2ull * 1024 * 1024);
    EXPECT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return entriesWithResults(project) == 2;
    }));
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    EXPECT_FALSE(StoreTrigger::instance().enabled());

    // View Trend lists the entries.
    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.ViewTrend));
    ASSERT_NE(page->subList(), nullptr);
    EXPECT_EQ(page->subList()->title, L"Trend List");
    EXPECT_EQ(page->subList()->count(), 2);
    s.savePicture("runup-trend-list");

    // Export: the selected entry into the project's folder on the data disc.
    const std::filesystem::path onDisc = s.discFolder() / "Orvrunup" / "Ramp";
    const size_t discBefore = entriesWithResults(onDisc);
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.Export, { letRun() }));
    EXPECT_EQ(entriesWithResults(onDisc), discBefore + 1) << "the entry with its results";

    // Delete, answered Yes: the selected entry goes from the project and the list shows the other.
    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.Delete, { press(vk::Return) }));
    EXPECT_EQ(entriesWithResults(project), 1u);
    ASSERT_NE(page->subList(), nullptr);
    EXPECT_EQ(page->subList()->count(), 1);
}

// The lists every page shares work on the analyser page too: a record chosen as the signal source
// from its global menu becomes the source.
TEST(AnalyserModes, TheSignalSourceIsChosenFromThePagesGlobalMenu)
{
    AnalyserScenario s;
    const std::filesystem::path records = platform::fsPath(k6200::PathTable::current().recorderFolder);
    std::filesystem::create_directories(records);
    std::filesystem::copy(testing_support::sourceDir() / "resources/sample/Orvrecorder/Sample",
        records / "Sample", std::filesystem::copy_options::recursive);
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    CSelectDialog* list = page->subList();
    ASSERT_NE(list, nullptr);
    while (list->selectedText() != L"Sample" && list->selectedIndex() + 1 < list->count()) {
        pressKey(vk::Down);
    }
    ASSERT_EQ(list->selectedText(), L"Sample");
    pressKey(vk::Return);
    EXPECT_EQ(page->subList(), nullptr);
    EXPECT_TRUE(k6200::InstrumentState::instance().hasRecordUnit());
}

// A unit that waits for a level its signal never reaches offers TRIGGER on Enter; the key starts
// its results.
TEST(AnalyserModes, TheTriggerKeyTriggersAUnitThatWaits)
{
    AnalyserScenario s;
    k6200::MeasuringUnit& unit = *k6200::InstrumentState::instance().unit(0);
    unit.setup.trigger.triggerSource = 3;
    unit.setup.trigger.thresholdLevel = 1e6f;
    unit.workingTrigger = unit.setup.trigger;
    s.openFromLauncher(ModuleAnalyser);
    k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Triggered");
    ASSERT_NE(spectrum, nullptr);
    const SoftKeyBar& keys = SoftKeyBar::normal();
    s.pressAnswering(vk::Return, {});
    ASSERT_TRUE(s.page()->isMeasuring());
    EXPECT_FALSE(keys.entry(softkeys::EnterKey).enabled) << "no trigger awaited yet";

    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return keys.entry(softkeys::EnterKey).enabled;
    }));
    {
        std::lock_guard lock(*spectrum);
        EXPECT_FALSE(spectrum->hasResult) << "nothing measured before the trigger";
    }
    s.pressAnswering(vk::Return, {});
    EXPECT_TRUE(s.waitForResult(*spectrum));
    s.pressAnswering(vk::Escape, {});
    EXPECT_TRUE(s.waitForRunEnd());
}

// The online settings that ask for the result queue link the page's runs to it; without them no
// link is made.
TEST(AnalyserModes, ARunIsLinkedToTheOnlineQueueWhenTheSettingsAskForIt)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Online");
    ASSERT_NE(spectrum, nullptr);
    // The queue's run publishes the spectrum in its online cell.
    testing_support::SharedNames names;
    names.rememberCell(k6200::describeForCell(*spectrum));
    for (const bool queue : { false, true }) {
        SCOPED_TRACE(queue);
        const std::string config = unicodeFileBytes(queue ? L"[Queue]\r\nuse queue=2\r\n" : L"[Queue]\r\nuse queue=0\r\n");
        testing_support::writeBytes(platform::fsPath(k6200::PathTable::current().onlineConfigPath()),
            std::vector<unsigned char>(config.begin(), config.end()));
        testing_support::LogCapture log;
        s.pressAnswering(vk::Return, {});
        ASSERT_TRUE(s.waitForResult(*spectrum));
        s.pressAnswering(vk::Escape, {});
        ASSERT_TRUE(s.waitForRunEnd());
        EXPECT_EQ(log.contains("registering OnlineInterface"), queue);
    }
}

// A route point keeps the sensors it was set up with: opened for its first START while the unit
// carries another sensor there, it takes its own over, tells which and waits for the next START.
TEST(AnalyserModes, ARoutePointBringsBackItsSensorsBeforeItIsMeasured)
{
    AnalyserScenario s;
    GlobalSettings::live().checkOffRouteSettings = true;
    ASSERT_TRUE(s.makeRouteWithSpectrum(L"Sensors"));
    ScreenModulAnalyser* page = s.page();

    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const k6200::SensorAC pointSensor = *state.unit(0)->acSensor(0);
    k6200::SensorAC other = pointSensor;
    other.sensitivity = pointSensor.sensitivity * 2.0f;
    state.setAcSensor(0, other);

    std::wstring message;
    s.pressAnswering(vk::Return, { [&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            message = box->mainText();
        }
        pressKey(vk::Return);
    } });
    EXPECT_EQ(message, L"Used Sensor");
    EXPECT_FALSE(page->isMeasuring()) << "the user looks at the sensor first";
    ASSERT_NE(page->graphs(), nullptr);
    EXPECT_EQ(state.unit(0)->acSensor(0)->sensitivity, pointSensor.sensitivity);

    s.pressAnswering(vk::Return, {});
    EXPECT_TRUE(page->isMeasuring()) << "checked once per opened point";
    s.pressAnswering(vk::Escape, {});
    EXPECT_TRUE(s.waitForRunEnd());
}

// A tacho with more than one pulse per rotation cannot trigger: START says so and measures nothing.
TEST(AnalyserModes, ATachoOfSeveralPulsesStopsTheStart)
{
    AnalyserScenario s;
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::SensorTacho tacho = *state.speedSensor(0);
    tacho.pulsesPerRotation = 2.0;
    state.setSpeedSensor(0, tacho);
    s.openFromLauncher(ModuleAnalyser);
    ASSERT_NE(s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Tacho"), nullptr);
    std::wstring message;
    s.pressAnswering(vk::Return, { [&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            message = box->mainText();
        }
        pressKey(vk::Return);
    } });
    EXPECT_EQ(message.rfind(L"Tacho pulses per rotation not equal 1.", 0), 0u) << platform::toUtf8(message);
    EXPECT_FALSE(s.page()->isMeasuring());
    tacho.pulsesPerRotation = 1.0;
    state.setSpeedSensor(0, tacho);
}

// A multiplexer out of reach: START says so and measures nothing.
TEST(AnalyserModes, AMultiplexerOutOfReachStopsTheStartAndSaysWhy)
{
    AnalyserScenario s;
    ASSERT_NO_FATAL_FAILURE(s.openFromLauncher(ModuleAnalyser));
    ASSERT_NE(s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Switched"), nullptr);
    ModuleSettings::live().multiplexer.port = 99; // a serial port this computer does not have
    std::wstring message;
    s.pressAnswering(vk::Return, { [&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            message = box->mainText() + L"\n" + box->detailText();
        }
        pressKey(vk::Return);
    } });
    EXPECT_EQ(message, L"Error\nMultiplexer : connection error!!!") << platform::toUtf8(message);
    EXPECT_FALSE(s.page()->isMeasuring());
}

// With "txt export" on, a run's values are written into the data folder's "txt", which each start
// empties first.
TEST(AnalyserModes, TheTextExportWritesTheRunsValuesIntoAFreshFolder)
{
    AnalyserScenario s;
    GlobalSettings::live().txtExport = true;
    const std::filesystem::path txt = s.dataFolder() / "txt";
    std::filesystem::create_directories(txt);
    testing_support::writeBytes(txt / "earlier.txt", { 'x' });
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Values") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewBasic));
    pressKey(vk::Down);
    ASSERT_EQ(page->subList()->selectedText(), L"ISO RMS");
    s.pressAnswering(vk::Return, { press(vk::Left) });
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    k6200::DataBuffer* value = page->graphs()->graphAt(0)->dataBuffer();

    s.pressAnswering(vk::Return, {});
    ASSERT_TRUE(s.waitForResult(*value));
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    EXPECT_FALSE(std::filesystem::exists(txt / "earlier.txt"));
    EXPECT_EQ(entriesIn(txt), 1u) << "the value's file";
    GlobalSettings::live().txtExport = false;
}
