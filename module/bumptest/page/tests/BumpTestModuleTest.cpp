// Before Qt, whose "slots" the record layout uses as a name.
#include "core/records/tests/RecordFixture.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "core/buffer/DataBufferSpec.h"
#include "core/export/CsvConvertor.h"
#include "core/export/CsvText.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/instrument/SensorParamRows.h"
#include "core/measure/SensorAC.h"
#include "core/measure/SensorTacho.h"
#include "core/paths/PathTable.h"
#include "core/project/ProjectAnalyser.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "graph/CGraphSpectrum.h"
#include "graph/CGraphValues.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphPropertiesDlg.h"
#include "graph/LayerWndRecPreview.h"
#include "graph/model/GraphProperties.h"
#include "module/bumptest/page/BumpTestDialog.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/ModulePageTest.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "text/format/StatusText.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MenuGlobalsTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CGlobalSettingsDialog.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CMyStatusBar.h"

using namespace guitest;

namespace {

// The page, counting the engines its spectrum stages make.
class CountingPage : public WithCommittedCoefficients<ScreenModulBumpTest> {
public:
    CountingPage(FtdiDriver& driver, const UsbUnitTable& units, int& spectrumStages)
        : WithCommittedCoefficients(driver, units)
        , spectrumStages_(spectrumStages)
    {
    }

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        ++spectrumStages_;
        return WithCommittedCoefficients::makeRunEngine();
    }

private:
    int& spectrumStages_;
};

class BumpTestModule : public ModulePageTest<WithCommittedCoefficients<ScreenModulBumpTest>> {
protected:
    BumpTestModule()
        : ModulePageTest(ModuleBumpTest)
    {
    }
    Page* makePage() override { return new CountingPage(driver, table, spectrumStages); }

    // Saves the settings dialog as it stands whenever it opens.
    static DialogAnswerer saveSettings()
    {
        return DialogAnswerer([](QWidget& open) {
            if (dynamic_cast<BumpTestDialog*>(&open) != nullptr) {
                pressKey(vk::Left);
            }
        });
    }
    // Opens the page; its settings dialog opens with it and is saved as it stands.
    void openPage()
    {
        const DialogAnswerer save = saveSettings();
        fixture.window().OpenModule(ModuleBumpTest, {});
        processEvents();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(fixture.window().currentPage(), page);
    }
    // Strikes: the level stage runs until its peak shows, then STOP ends it.
    void levelStage()
    {
        pressKey(vk::Return);
        ASSERT_TRUE(page->isMeasuring());
        EXPECT_EQ(page->infoText(), L"Make one or more hits, then press Stop");
        ASSERT_TRUE(waitFor([&] { return page->peak().value != 0.0 || unit->streamBytesSent() > 200000; }));
        pressKey(vk::Escape);
    }
    // A tone on the first input that every level stage measures a peak of.
    void strike()
    {
        testing_support::EmulatedSignal signal;
        signal.tones[0] = { { 300.0, 80.0, 0.0 } };
        unit->setSignal(signal);
    }
    // Notes the main text of every message box and closes it with OK; saves the settings.
    DialogAnswerer noteMessages()
    {
        return DialogAnswerer([this](QWidget& open) {
            if (auto* message = dynamic_cast<CMsgDlg*>(&open); message != nullptr && !open.property("noted").toBool()) {
                open.setProperty("noted", true);
                messages.push_back(message->mainText());
                message->endIfRunning(static_cast<int>(answer::Ok));
            } else if (dynamic_cast<BumpTestDialog*>(&open) != nullptr) {
                pressKey(vk::Left);
            }
        });
    }
    // The battery symbol reads this power status from now on. The status is copied: the window,
    // and its battery timer, outlive this part of the fixture.
    void setBatteryPercent(int percent)
    {
        BatteryChecker& battery = *fixture.window().batteryIndicator();
        const platform::PowerStatus power { true, percent, false };
        battery.setPowerSource([power] { return power; });
        battery.poll();
        processEvents();
    }
    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }
    // The record "run1": 40 blocks of a 1 kHz square wave on the enabled inputs, at the unit's
    // sampling rate.
    static void writeSquareRecord(const std::filesystem::path& root, const std::array<uint8_t, 4>& inputs)
    {
        k6200::RecorderHeader header = testing_support::smallRecordHeader(inputs);
        header.format.settings.samplingRate = 65536;
        header.format.framesPerBlock = 1024;
        header.settings = header.format.settings;
        const testing_support::StoredLayout layout = testing_support::layoutOf(header);
        std::vector<uint8_t> data;
        for (int b = 0; b < 40; ++b) {
            const std::vector<uint8_t> block = testing_support::storedBlock(
                layout, static_cast<uint8_t>(b), [](int, int sample) { return sample % 64 < 32 ? 200000 : -200000; });
            data.insert(data.end(), block.begin(), block.end());
        }
        testing_support::writeRecord(root, L"run1", header, data);
    }

    std::vector<std::wstring> messages;
    int spectrumStages = 0;
};

TEST_F(BumpTestModule, TwoHitsLevelStageThenSpectrumStageAndEnterRepeatsIt)
{
    // The page reads its settings from the settings file when it opens.
    writeIniInt(L"BUMP TEST", L"hits", 2, Config::instance().currentFile());
    writeIniInt(L"BUMP TEST", L"trig level[%]", 5, Config::instance().currentFile());
    BumpTestSettings& settings = ModuleSettings::live().bumpTest;
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 300.0, 80.0, 0.0 } };
    unit->setSignal(signal);
    openPage();
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    EXPECT_EQ(page->infoText(), L"Press Start for measuring");
    EXPECT_EQ(page->statusBar()->row(0).left, L"AC 1");

    levelStage();
    savePicture("bump-test-level-stage.png");
    // The spectrum stage follows by itself once the level stage has ended.
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum; }));
    EXPECT_GT(page->peak().value, 0.0);
    EXPECT_EQ(settings.trigLevelPercent, 10);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    {
        auto& spectrum = dynamic_cast<k6200::DataBufferSpec&>(page->buffer());
        std::lock_guard lock(spectrum);
        EXPECT_TRUE(spectrum.hasResult);
        EXPECT_EQ(spectrum.header.averages, 2);
    }
    EXPECT_EQ(page->infoText(), L"Press Start for measuring");
    savePicture("bump-test-spectrum.png");
    ASSERT_NE(page->graphs()->selectedGraph(), nullptr);

    // F3: the spectrum's properties; the peak list switched on stays with the result.
    {
        bool answered = false;
        DialogAnswerer properties([&](QWidget& open) {
            auto* dialog = dynamic_cast<GraphPropertiesDlg*>(&open);
            if (dialog == nullptr || answered) {
                return;
            }
            answered = true;
            for (int i = 0; i < 20 && dialog->cycle().selectedRowId() != GraphProperties::RowPeaksList; ++i) {
                pressKey(vk::Down);
            }
            for (uint32_t key : { vk::Right, vk::Up, vk::Return, vk::Left }) {
                pressKey(key);
            }
        });
        pressKey(vk::F3);
        EXPECT_TRUE(answered);
        EXPECT_EQ(page->buffer().nodeRecord().view.peaksList, 1);
    }

    // F5: the spectrum as a new analyser project on the data disc, under the proposed name.
    {
        std::vector<std::wstring> proposals;
        DialogAnswerer name([&](QWidget& open) {
            if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
                proposals.push_back(entry->entryField().text().toStdWString());
                pressKey(vk::Return);
            }
        });
        pressKey(vk::F5);
        processEvents();
        EXPECT_EQ(proposals, std::vector<std::wstring> { L"Bump Test01" });
        const std::filesystem::path project
            = platform::fsPath(k6200::PathTable::current().discFolder) / "Orvanalyser" / "Bump Test01";
        EXPECT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return std::filesystem::is_directory(project);
        }));
        const k6200::Unit* unit = page->buffer().getNode()->content.measurement()->params.getUnit();
        EXPECT_EQ(unit->type, k6200::UnitVolt) << "the page's unit is back";
    }

    // Enter measures the spectrum again with the same peak, without a level stage.
    const double peak = page->peak().value;
    pressKey(vk::Return);
    EXPECT_TRUE(page->isMeasuring());
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Spectrum);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    EXPECT_EQ(page->peak().value, peak);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Spectrum);

    // "New Test": the settings; Cancel keeps the spectrum, Save returns to the level stage.
    std::vector<uint32_t> answers { vk::Escape, vk::Left };
    DialogAnswerer answer([&](QWidget& open) {
        if (dynamic_cast<BumpTestDialog*>(&open) != nullptr && !answers.empty()) {
            const uint32_t key = answers.front();
            answers.erase(answers.begin());
            pressKey(key);
        }
    });
    pressKey(vk::Escape);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Spectrum);
    pressKey(vk::Escape);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    EXPECT_TRUE(answers.empty());
}

// The spectrum of the demo tone exported into an analyser project (F5) is stored there as the
// analyser's own results are: in the page's unit and under the time it was measured, so the
// analyser shows its unit and a CSV of it writes both.
TEST_F(BumpTestModule, AnExportedSpectrumKeepsItsUnitAndItsTime)
{
    writeIniInt(L"BUMP TEST", L"hits", 1, Config::instance().currentFile());
    ASSERT_TRUE(chooseDemoTone(*fixture.window().currentPage())) << "on the main screen";
    openPage();
    levelStage();
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum && !page->isMeasuring(); }));
    FILETIME measured;
    {
        std::lock_guard lock(page->buffer());
        ASSERT_TRUE(page->buffer().hasResult);
        measured = page->buffer().header.acquisitionTime;
    }
    ASSERT_FALSE(fileTimeIsZero(measured));
    {
        DialogAnswerer name([](QWidget& open) {
            if (dynamic_cast<CTextEditDlg*>(&open) != nullptr) {
                pressKey(vk::Return);
            }
        });
        pressKey(vk::F5);
        processEvents();
    }
    const std::wstring projects = k6200::pathJoin(k6200::PathTable::current().discFolder, L"Orvanalyser");
    k6200::ProjectAnalyser project;
    ASSERT_TRUE(waitFor([&] { return project.open(projects, L"Bump Test01") == 0; }));
    ASSERT_EQ(project.nodes.size(), 2u);
    k6200::TreeNode& node = *project.nodes[1];
    const k6200::Unit millivolts(k6200::UnitVolt, k6200::PrefixMilli);
    EXPECT_EQ(*node.content.measurement()->params.getUnit(), millivolts);

    // The stored result as the analyser opens it.
    std::unique_ptr<k6200::DataBuffer> stored = k6200::CreateDataBuffer(&node);
    {
        std::lock_guard lock(*stored);
        ASSERT_TRUE(stored->openDataFile(project.getDataFolder()));
        ASSERT_TRUE(stored->selectStoredResult(0));
        EXPECT_EQ(*stored->currentParams->getUnit(), millivolts);
        EXPECT_TRUE(fileTimeEqual(stored->currentHeader->acquisitionTime, measured));
        EXPECT_TRUE(fileTimeEqual(stored->currentHeader->timeStamp, measured));
    }

    testing_support::TempDir csv;
    CsvConvertor job;
    ASSERT_TRUE(job.addJob(stored.get(), (csv.path() / "bump.csv").wstring()));
    job.start();
    ASSERT_TRUE(waitFor([&] { return !job.isRunning(); }));
    std::ifstream file(csv.path() / "bump.csv");
    std::string info;
    std::getline(file, info);
    EXPECT_NE(info.find(";eu:mV;t:" + csvTimeText(measured) + ";"), std::string::npos) << info;
    returnToLauncher();
    k6200::InstrumentState::instance().useHardwareUnits();
}

// The level stage by its keys: the values view is one dial, of the settings' channel. While the
// stage runs it shows the peak in volts and in the unit of the channel's sensor, and its needle
// rises to it: 141.4 mV at the input of a sensor of 100 mV per mm/s is 1.414 mm/s, and the needle
// stands at 16 log10(0.1414 V * 1e6 / 12) - 48 = 17.1 dB. STOP leads to the spectrum stage with the
// peak of the whole stage, the dial gone with its view; "New Test" brings a dial without a value.
TEST_F(BumpTestModule, TheLevelStagesDialShowsThePeakOfTheSettingsChannel)
{
    writeIniInt(L"BUMP TEST", L"channel", 1, Config::instance().currentFile());
    writeIniInt(L"BUMP TEST", L"hits", 1, Config::instance().currentFile());
    k6200::SensorAC sensor = *k6200::InstrumentState::instance().acSensor(1);
    sensor.sensitivity = 100.0f;
    sensor.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    ASSERT_TRUE(k6200::InstrumentState::instance().setAcSensor(1, sensor));
    testing_support::EmulatedSignal signal;
    signal.tones[1] = { { 100.0 * std::sqrt(2.0), 80.0, 0.0 } };
    unit->setSignal(signal);
    openPage();
    ASSERT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    ASSERT_NE(page->values(), nullptr);
    {
        const CGraphValues& dial = *page->values();
        ASSERT_EQ(dial.dials().size(), 1u);
        EXPECT_EQ(dial.dials()[0].channel, 1);
        EXPECT_EQ(dial.dials()[0].label, L"AC 2");
        EXPECT_EQ(dial.valueText(0), L"") << "no value before the first run";
        EXPECT_EQ(dial.geometry().top(), page->statusBar()->bottomEdge());
        EXPECT_LT(dial.geometry().bottom(), page->height() - 1) << "the info box stays below";
    }

    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    EXPECT_EQ(page->infoText(), L"Make one or more hits, then press Stop");
    const CGraphValues& dial = *page->values();
    ASSERT_TRUE(waitFor([&] { return std::abs(dial.dials()[0].level.displayed - 17.1) < 0.3; }))
        << dial.dials()[0].level.displayed;
    const CGraphValues::Value& shown = dial.dials()[0].value;
    EXPECT_NEAR(shown.value, std::sqrt(2.0), 0.005);
    EXPECT_DOUBLE_EQ(shown.factor, 0.1);
    EXPECT_EQ(shown.unit, L"mm/s");
    EXPECT_FALSE(shown.overload);
    EXPECT_FALSE(shown.icpError);
    // "0.141 V; 1.41 mm/s": the peak in volts, then in the sensor's unit.
    const std::wstring text = dial.valueText(0);
    const size_t volts = text.find(L" V; ");
    ASSERT_NE(volts, std::wstring::npos) << platform::toUtf8(text);
    EXPECT_NEAR(std::stod(text.substr(0, volts)), 0.1414, 0.001) << platform::toUtf8(text);
    EXPECT_NEAR(std::stod(text.substr(volts + 4)), 1.414, 0.01) << platform::toUtf8(text);
    EXPECT_TRUE(text.ends_with(L" mm/s")) << platform::toUtf8(text);
    savePicture("bump-test-level-dial.png");

    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum; }));
    EXPECT_EQ(page->values(), nullptr) << "one view at a time";
    EXPECT_NEAR(page->peak().value, std::sqrt(2.0), 0.005) << "the peak of the whole stage";
    EXPECT_EQ(spectrumStages, 1);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));

    // "New Test": the settings, saved, and a dial without a value.
    const DialogAnswerer save = saveSettings();
    pressKey(vk::Escape);
    ASSERT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    ASSERT_NE(page->values(), nullptr);
    EXPECT_EQ(page->values()->valueText(0), L"");
    EXPECT_EQ(page->values()->dials()[0].level.displayed, -50.0);
    EXPECT_EQ(page->values()->dials()[0].label, L"AC 2");
}

// A hit that overloads the input: the dial says so while the stage runs. STOP then leaves the page
// in the level stage without a spectrum stage, its dial cleared for the next hits.
TEST_F(BumpTestModule, AnOverloadingHitShowsOnTheDialAndLeavesThePageInTheLevelStage)
{
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 1.0e6, 80.0, 0.0 } };
    unit->setSignal(signal);
    openPage();
    const DialogAnswerer answer = noteMessages();
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    const CGraphValues& dial = *page->values();
    ASSERT_TRUE(waitFor([&] { return dial.dials()[0].value.overload; }));
    // The needle near the end of the scale: the full scale of the input.
    EXPECT_TRUE(waitFor([&] { return dial.dials()[0].level.displayed > 40.0; })) << dial.dials()[0].level.displayed;
    EXPECT_FALSE(dial.valueText(0).empty());
    savePicture("bump-test-level-overload.png");

    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    processEvents();
    EXPECT_TRUE(page->peak().overload);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    EXPECT_EQ(spectrumStages, 0);
    ASSERT_EQ(page->values(), &dial);
    EXPECT_EQ(dial.valueText(0), L"");
    EXPECT_FALSE(dial.dials()[0].value.overload);
    EXPECT_EQ(dial.dials()[0].level.displayed, -50.0);
    EXPECT_EQ(page->infoText(), L"Press Start for measuring");
}

TEST_F(BumpTestModule, ALevelStageWithoutAPeakAsksForHitsAgain)
{
    testing_support::EmulatedSignal silence;
    unit->setSignal(silence);
    openPage();
    pressKey(vk::Return);
    ASSERT_TRUE(waitFor([&] { return unit->streamBytesSent() > 100000; }));
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    processEvents();
    EXPECT_EQ(page->peak().value, 0.0);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    EXPECT_EQ(page->infoText(), L"Press Start for measuring");
}

// Without a measuring unit, STOP pressed while the start still tries to reach one ends the attempt
// at every moment of it: the page is idle again, and no notice about the missing unit follows.
TEST_F(BumpTestModule, StopSoonAfterStartWithoutAUnitEndsTheStartQuietly)
{
    table.clear();
    openPage();
    for (const int delayMs : { 0, 50, 100 }) {
        SCOPED_TRACE(delayMs);
        messages.clear();
        const StopAfterStart outcome
            = startAndStopAfter(*page, vk::Return, vk::Escape, std::chrono::milliseconds(delayMs), messages);
        ASSERT_NE(outcome, StopAfterStart::Failed);
        if (outcome == StopAfterStart::EndedFirst) {
            continue; // the attempt was over before the stop: nothing here was stopped
        }
        EXPECT_FALSE(page->isMeasuring());
        EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
        EXPECT_EQ(page->infoText(), L"Press Start for measuring");
        EXPECT_EQ(key(softkeys::EscKey).labelText(), L"New\nTest");
        EXPECT_EQ(messages, std::vector<std::wstring> {});
    }
}

// While the level stage waits for its unit the dial reads zero in the unit of the input's sensor,
// not a dash in its place.
TEST_F(BumpTestModule, TheLevelStageShowsTheSensorsUnitWhileTheUnitIsSetUp)
{
    fitAccelerometers();
    table.clear();
    openPage();
    const DialogAnswerer answer = noteMessages();
    EXPECT_EQ(page->values()->valueText(0), L"");
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    // The page's tick has read the engine.
    ASSERT_TRUE(waitFor([&] { return !page->values()->dials()[0].value.unit.empty(); }));
    EXPECT_EQ(page->values()->valueText(0), L"0.000 V; 0.000 g");
    savePicture("bump-test-level-starting.png");
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
}

// Without a measuring unit the level stage ends at once and says why; the page's tick asks for the
// stop until the run has ended, but the log tells of it once.
TEST_F(BumpTestModule, AStartWithoutAUnitLogsItsStopOnce)
{
    testing_support::LogCapture log;
    table.clear();
    openPage();
    {
        const DialogAnswerer answer = noteMessages();
        pressKey(vk::Return);
        ASSERT_TRUE(waitFor([&] { return log.contains("Meas stopped"); }));
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { noUnitText() });
    auto count = [text = log.text()](const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("Device Orv: user termination"), 1u);
    EXPECT_EQ(count("Orv_0: stop transfer"), 2u) << "the stop's and the disconnection's";
}

// Before the level stage arms anything: a low battery and a missing signal board each stop the
// start with their message, and no run begins.
TEST_F(BumpTestModule, ALowBatteryOrAMissingSignalBoardStopsTheLevelStageStart)
{
    strike();
    openPage();
    const DialogAnswerer answer = noteMessages();
    struct Case {
        const char* name;
        std::function<void(bool)> fault;
        std::wstring message;
    };
    const Case cases[] = {
        { "battery low", [&](bool on) { setBatteryPercent(on ? 5 : 100); }, MessagesTexts.BatteryLow.str() },
        { "no signal board", [&](bool on) { driver.setLoaded(!on); }, MessagesTexts.SignalBoardNotConnected.str() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(true);
        messages.clear();
        pressKey(vk::Return);
        EXPECT_FALSE(page->isMeasuring());
        EXPECT_EQ(messages, std::vector<std::wstring> { c.message });
        EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Values);
        c.fault(false);
    }
    messages.clear();
    pressKey(vk::Return);
    EXPECT_TRUE(page->isMeasuring()) << "with both put right the stage starts";
    EXPECT_TRUE(messages.empty());
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring() || page->view() == ScreenModulBumpTest::View::Spectrum; }));
    if (page->isMeasuring()) {
        pressKey(vk::Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
}

// The spectrum stage that follows a level stage checks again before it arms the trigger: a
// battery that fell during the strikes (the level stage stops and says so, and the spectrum stage
// does not start), a signal board gone meanwhile, and a tacho of more than one pulse per rotation.
// Each leaves the spectrum view idle, without a result.
TEST_F(BumpTestModule, TheSpectrumStageChecksBeforeItArmsTheTrigger)
{
    strike();
    openPage();
    const DialogAnswerer answer = noteMessages();
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    const k6200::SensorTacho tacho = *state.speedSensor(0);
    k6200::SensorTacho twoPulses = tacho;
    twoPulses.pulsesPerRotation = 2.0;
    struct Case {
        const char* name;
        std::function<void()> before;
        // While the level stage runs; true when that stops it.
        std::function<bool()> during;
        std::vector<std::wstring> messages;
        std::function<void()> after;
    };
    const Case cases[] = {
        { "battery falls", [] {},
            [&] {
                setBatteryPercent(5);
                return true;
            },
            { MessagesTexts.BatteryLow.str(), MessagesTexts.BatteryLow.str() }, [&] { setBatteryPercent(100); } },
        { "signal board goes", [] {},
            [&] {
                driver.setLoaded(false);
                return false;
            },
            { MessagesTexts.SignalBoardNotConnected.str() }, [&] { driver.setLoaded(true); } },
        { "tacho of two pulses", [&] { state.setSpeedSensor(0, twoPulses); }, [] { return false; },
            { MessagesTexts.TachoPulsesPerRotationTachoNotAvailable.str() }, [&] { state.setSpeedSensor(0, tacho); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        messages.clear();
        pressKey(vk::Return);
        ASSERT_TRUE(page->isMeasuring());
        ASSERT_TRUE(waitFor([&] { return page->peak().value > 0.0; }));
        if (!c.during()) {
            pressKey(vk::Escape);
        }
        ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum; }));
        processEvents();
        EXPECT_FALSE(page->isMeasuring());
        EXPECT_EQ(messages, c.messages);
        {
            std::lock_guard lock(page->buffer());
            EXPECT_FALSE(page->buffer().hasResult);
        }
        c.after();
        // "New Test": the settings, saved, and the level stage again.
        pressKey(vk::Escape);
        ASSERT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    }
}

// In the spectrum view F10 steps the graph's sub-mode; Global Settings and the Sensors menu show
// the view anew, so the spectrum takes a new frequency unit without another measurement.
TEST_F(BumpTestModule, TheSpectrumViewTakesF10AndIsShownAnewAfterSettingsChange)
{
    writeIniInt(L"BUMP TEST", L"hits", 1, Config::instance().currentFile());
    strike();
    openPage();
    levelStage();
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum && !page->isMeasuring(); }));
    ASSERT_NE(page->graphs(), nullptr);
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);

    EXPECT_TRUE(key(softkeys::F10Key).enabled);
    const int subMode = page->graphs()->editState().subMode();
    pressKey(vk::F10);
    EXPECT_NE(page->graphs()->editState().subMode(), subMode);

    // The cursor read-out gives the frequency in the frequency unit.
    const auto readout = [&] {
        auto* spectrum = dynamic_cast<CGraphSpectrum*>(page->graphs()->graphAt(0));
        return spectrum != nullptr ? spectrum->readout() : std::wstring();
    };
    const auto shows
        = [&](const wchar_t* unit) { return waitFor([&] { return readout().find(unit) != std::wstring::npos; }); };
    EXPECT_TRUE(shows(L" Hz")) << platform::toUtf8(readout());
    {
        DialogAnswerer cpm([](QWidget& open) {
            if (auto* dialog = dynamic_cast<CGlobalSettingsDialog*>(&open)) {
                EXPECT_TRUE(chooseParam(*dialog, 14, L"CPM"));
                pressKey(vk::Left);
            }
        });
        ASSERT_TRUE(chooseMenuItem(*page, vk::F8, MenuGlobalsTexts.GlobalSettings));
    }
    ASSERT_NE(page->graphs(), nullptr);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Spectrum);
    EXPECT_TRUE(shows(L" CPM")) << platform::toUtf8(readout());
    {
        std::lock_guard lock(page->buffer());
        EXPECT_TRUE(page->buffer().hasResult) << "the result stays";
    }

    // A tacho changed from the Sensors menu: the spectrum view is made anew.
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::SensorTacho twoPulses = *state.speedSensor(0);
    twoPulses.pulsesPerRotation = 2.0;
    state.setSpeedSensor(0, twoPulses);
    const QPointer<CGraphWnd> shown = page->graphs();
    {
        DialogAnswerer onePulse([](QWidget& open) {
            if (auto* dialog = dynamic_cast<ModalParamDlg*>(&open)) {
                EXPECT_TRUE(chooseParam(*dialog, k6200::RowTachoPulses, L"1"));
                pressKey(vk::Left);
            }
        });
        ASSERT_TRUE(chooseMenuItem(*page, vk::F6, MenuSensorsTexts.Tacho));
    }
    EXPECT_EQ(state.speedSensor(0)->pulsesPerRotation, 1.0);
    EXPECT_TRUE(shown.isNull());
    ASSERT_NE(page->graphs(), nullptr);
    EXPECT_EQ(page->view(), ScreenModulBumpTest::View::Spectrum);
    EXPECT_TRUE(shows(L" CPM")) << platform::toUtf8(readout());
}

// The status bar shows what the page shows, not the title of a dialog that has closed; in the
// spectrum view Tab steps the arrows' mode of the graph.
TEST_F(BumpTestModule, GlobalSettingsLeaveNoTitleAndTabStepsTheSpectrumsArrowMode)
{
    writeIniInt(L"BUMP TEST", L"hits", 1, Config::instance().currentFile());
    strike();
    openPage();
    {
        DialogAnswerer cancel([](QWidget& open) {
            if (dynamic_cast<CGlobalSettingsDialog*>(&open) != nullptr) {
                pressKey(vk::Escape);
            }
        });
        ASSERT_TRUE(chooseMenuItem(*page, vk::F8, MenuGlobalsTexts.GlobalSettings));
    }
    const CMyStatusBar& bar = *page->statusBar();
    EXPECT_EQ(bar.row(0).left, L"AC 1");
    EXPECT_EQ(bar.row(bar.lastRow()).left, L"");
    savePicture("bump-test-after-global-settings.png");

    levelStage();
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum && !page->isMeasuring(); }));
    ASSERT_NE(page->graphs(), nullptr);
    EXPECT_EQ(key(softkeys::TabKey).labelText(), L"Arrow\nMode");
    // Zoomed in, the spectrum can also be moved: Tab switches from zooming to moving.
    EXPECT_EQ(page->graphs()->editState().mode, ModeZoom);
    pressKey(vk::Up);
    EXPECT_TRUE(key(softkeys::TabKey).enabled);
    pressKey(vk::Tab);
    EXPECT_EQ(page->graphs()->editState().mode, ModeMove);
    savePicture("bump-test-spectrum-arrow-mode.png");
}

// With a replayed record as the signal source and "rec play start" set to ask: the level stage
// starts on the record as it was opened, without a question; the spectrum stage that follows, and
// the level stage of a new test, read a record already read, so the page asks where to go on from.
TEST_F(BumpTestModule, TheSpectrumStageOfAReplayedRecordAsksWhereToGoOn)
{
    testing_support::TempDir records;
    writeSquareRecord(records.path(), { 1, 0, 0, 0 });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    ASSERT_TRUE(state.openRecordUnit(records.path().wstring(), L"run1", true));
    GlobalSettings::live().recPlayStart = 3;
    openPage();
    std::vector<std::wstring> questions;
    DialogAnswerer answer([&questions](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open); message != nullptr && !open.property("noted").toBool()) {
            open.setProperty("noted", true);
            questions.push_back(message->mainText());
            message->endIfRunning(static_cast<int>(answer::Custom2));
        } else if (dynamic_cast<BumpTestDialog*>(&open) != nullptr) {
            pressKey(vk::Left);
        }
    });
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    EXPECT_TRUE(questions.empty()) << "a record just opened starts where it stands";
    ASSERT_TRUE(waitFor([&] { return page->peak().value > 0.0; }));
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum; }));
    EXPECT_EQ(questions, std::vector<std::wstring> { GlobalDlgTexts.RecAnalysisStart.str() });
    if (page->isMeasuring()) {
        pressKey(vk::Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));

    // "New Test": the next level stage reads a record already read, and asks too.
    pressKey(vk::Escape);
    ASSERT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    pressKey(vk::Return);
    EXPECT_EQ(questions.size(), 2u);
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring() || page->view() == ScreenModulBumpTest::View::Spectrum; }));
    if (page->isMeasuring()) {
        pressKey(vk::Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    returnToLauncher();
    state.useHardwareUnits();
}

// With a replayed record as the signal source the preview of the record stays over both views: the
// values view's own, handed its arrows by F3, and the band at the top of the spectrum's graph window,
// whose record mode has the arrows then. Each view takes over whether the preview has the arrows, and
// a new signal source makes the spectrum's preview anew, or drops it and gives its band to the graph.
TEST_F(BumpTestModule, TheRecordPreviewStaysOverTheSpectrumAndKeepsItsArrows)
{
    testing_support::TempDir records;
    writeSquareRecord(records.path(), { 1, 1, 0, 0 });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    ASSERT_TRUE(state.openRecordUnit(records.path().wstring(), L"run1", true));
    k6200::RecordPlayer* player = state.recordPlayer();
    writeIniInt(L"BUMP TEST", L"hits", 1, Config::instance().currentFile());
    openPage();
    ASSERT_NE(page->previewLayer(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !player->streams().isBusy(); }));
    pressKey(vk::F3);
    ASSERT_TRUE(page->previewHasKeys());

    pressKey(vk::Return);
    ASSERT_TRUE(waitFor([&] { return page->peak().value > 0.0; }));
    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return page->view() == ScreenModulBumpTest::View::Spectrum; }));
    if (page->isMeasuring()) {
        pressKey(vk::Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));

    // The preview lies over the spectrum, below the status bar; the spectrum fills the rest down to
    // the info box.
    CGraphWnd& graphs = *page->graphs();
    const auto placeOnPage
        = [&](const QWidget& widget) { return QRect(widget.mapTo(page, QPoint(0, 0)), widget.size()); };
    const auto tabToPreview = [&] {
        for (int i = 0; i < 10 && graphs.editState().mode != ModeRecordPreview; ++i) {
            pressKey(vk::Tab);
        }
    };
    LayerWndRecPreview* preview = graphs.previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(page->previewLayer(), nullptr) << "one preview over the page";
    const QRect previewPlace = placeOnPage(*preview);
    const QWidget& spectrum = *graphs.graphAt(0);
    const QRect spectrumPlace = placeOnPage(spectrum);
    EXPECT_EQ(previewPlace.top(), page->statusBar()->bottomEdge());
    EXPECT_EQ(previewPlace.width(), spectrumPlace.width());
    EXPECT_GT(spectrumPlace.top(), previewPlace.bottom()) << "the spectrum below the preview";
    EXPECT_GT(spectrumPlace.height(), 3 * previewPlace.height());
    EXPECT_GT(page->height() - spectrumPlace.bottom(), 8) << "the info box under the spectrum";
    savePicture("bump-test-spectrum-record-preview.png");

    // The preview kept its arrows: they step the play position, back to the record's start and on,
    // and switch the channel.
    ASSERT_TRUE(preview->isActive());
    EXPECT_EQ(graphs.editState().mode, ModeRecordPreview);
    for (int i = 0; i < 100 && player->getPosition() > 0; ++i) {
        pressKey(vk::Left);
    }
    ASSERT_EQ(player->getPosition(), 0);
    EXPECT_FALSE(key(softkeys::LeftKey).enabled);
    pressKey(vk::Right);
    const int64_t stepped = player->getPosition();
    EXPECT_GT(stepped, 0);
    pressKey(vk::Right);
    EXPECT_GT(player->getPosition(), stepped);
    pressKey(vk::Left);
    EXPECT_EQ(player->getPosition(), stepped);
    pressKey(vk::Down);
    EXPECT_EQ(player->getChannel(), 1);
    pressKey(vk::Up);
    EXPECT_EQ(player->getChannel(), 0);

    // Tab takes them to the spectrum's own modes, and round again to the preview.
    pressKey(vk::Tab);
    EXPECT_FALSE(preview->isActive());
    pressKey(vk::Right);
    EXPECT_EQ(player->getPosition(), stepped);
    tabToPreview();
    ASSERT_TRUE(preview->isActive());

    // The live input: the preview goes and the spectrum takes its band. A record again brings it
    // back; Tab gives it the arrows.
    state.useHardwareUnits();
    page->onInputDeviceChanged();
    processEvents();
    EXPECT_EQ(graphs.previewLayer(), nullptr);
    EXPECT_EQ(placeOnPage(spectrum).top(), page->statusBar()->bottomEdge());
    ASSERT_TRUE(state.openRecordUnit(records.path().wstring(), L"run1", true));
    page->onInputDeviceChanged();
    processEvents();
    player = state.recordPlayer();
    preview = graphs.previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(placeOnPage(*preview), previewPlace);
    EXPECT_EQ(placeOnPage(spectrum), spectrumPlace);
    ASSERT_TRUE(waitFor([&] { return !player->streams().isBusy(); }));
    tabToPreview();
    ASSERT_TRUE(preview->isActive());

    // "New Test" back to the level stage: its preview has the arrows still.
    const DialogAnswerer save = saveSettings();
    pressKey(vk::Escape);
    ASSERT_EQ(page->view(), ScreenModulBumpTest::View::Values);
    ASSERT_NE(page->previewLayer(), nullptr);
    EXPECT_TRUE(page->previewHasKeys());
    const int64_t before = player->getPosition();
    pressKey(vk::Right);
    EXPECT_GT(player->getPosition(), before);
    returnToLauncher();
    state.useHardwareUnits();
}

// A termination signal ends the program the orderly way from a dialog in a dialog, from the Global
// Settings over the page and from a running level stage: the dialogs end as after Esc, the run
// stops as after STOP and starts no next stage, nor logs an attempt at one, the window closes and
// the settings are saved. That end is for good, so each state is tried in a process of its own; the
// process's code says what went wrong.
TEST_F(BumpTestModule, ATerminationSignalEndsTheProgramFromEveryState)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path settingsFile = platform::fsPath(k6200::PathTable::current().settingsFile);
    enum Outcome { Ended = 0, HungUp = 3, StillOpen, StillMeasuring, SettingsNotSaved, StateNotReached, StageStarted };
    std::optional<testing_support::LogCapture> log;
    int stagesAtSignal = 0;
    size_t logAtSignal = 0;
    const auto sendSignal = [&] {
        stagesAtSignal = spectrumStages;
        logAtSignal = log->text().size();
        std::raise(SIGTERM);
    };
    // The state is reached by the keys; its step that waits for the user sends the signal.
    const auto endFrom = [&](const std::function<bool()>& reachState) {
        QTimer::singleShot(std::chrono::seconds(60), [] { std::_Exit(HungUp); });
        log.emplace();
        fixture.endOnTerminationSignals();
        std::filesystem::remove(settingsFile);
        if (!reachState()) {
            std::_Exit(StateNotReached);
        }
        if (!waitFor([&] { return !fixture.window().isVisible(); })) {
            std::_Exit(StillOpen);
        }
        // The page is left as F9 leaves it before the settings are written.
        if (Screen* open = fixture.window().currentPage(); open != nullptr && open->isMeasuring()) {
            std::_Exit(StillMeasuring);
        }
        // Not even an attempt: nothing of a start in the log.
        if (spectrumStages != stagesAtSignal || log->text().find("Starting meas", logAtSignal) != std::string::npos) {
            std::_Exit(StageStarted);
        }
        std::_Exit(std::filesystem::exists(settingsFile) ? Ended : SettingsNotSaved);
    };

    // The page opens with its settings; their "Hits" row opens the text entry over them.
    EXPECT_EXIT(endFrom([&] {
        bool entryOpened = false;
        bool hitsAsked = false;
        DialogAnswerer answer([&](QWidget& open) {
            if (auto* settings = dynamic_cast<BumpTestDialog*>(&open); settings != nullptr && !hitsAsked) {
                hitsAsked = true;
                // From a timer of its own, so the answerer still runs in the entry's loop.
                QTimer::singleShot(0, [settings] {
                    toParamRow(*settings, BumpTestDialog::hitsRow);
                    pressKey(vk::Return);
                });
            } else if (dynamic_cast<CTextEditDlg*>(&open) != nullptr && !entryOpened) {
                entryOpened = true;
                sendSignal();
            }
        });
        fixture.window().OpenModule(ModuleBumpTest, {});
        return entryOpened;
    }),
        testing::ExitedWithCode(Ended), "");

    EXPECT_EXIT(endFrom([&] {
        openPage();
        bool settingsOpened = false;
        DialogAnswerer answer([&](QWidget& open) {
            if (dynamic_cast<CGlobalSettingsDialog*>(&open) != nullptr && !settingsOpened) {
                settingsOpened = true;
                sendSignal();
            }
        });
        chooseMenuItem(*page, vk::F8, MenuGlobalsTexts.GlobalSettings);
        return settingsOpened;
    }),
        testing::ExitedWithCode(Ended), "");

    EXPECT_EXIT(endFrom([&] {
        testing_support::EmulatedSignal signal;
        signal.tones[0] = { { 300.0, 80.0, 0.0 } };
        unit->setSignal(signal);
        openPage();
        pressKey(vk::Return);
        if (!waitFor([&] { return unit->streamBytesSent() > 100000; })) {
            return false;
        }
        sendSignal();
        return page->isMeasuring();
    }),
        testing::ExitedWithCode(Ended), "");
}

} // namespace
