#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/SensorKeys.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/tests/FakeSink.h"
#include "graph/CGraphUltrasound.h"
#include "graph/QtGraphCanvas.h"
#include "module/ultrasound/page/ScreenModulUltrasound.h"
#include "module/ultrasound/page/UltrasoundTimeGraph.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/ModulePageTest.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

using namespace guitest;

namespace {

class UltrasoundModule : public ModulePageTest<ScreenModulUltrasound> {
protected:
    UltrasoundModule()
        : ModulePageTest(ModuleUltrasound)
    {
    }
    // The page plays into the speaker: it leaves before the speaker goes.
    ~UltrasoundModule() override { returnToLauncher(); }
    Page* makePage() override { return new Page(driver, table, audio_test::fakeSinks(speaker), speakerSwitch); }
    void openPage()
    {
        fixture.window().OpenModule(ModuleUltrasound, {});
        processEvents();
        ASSERT_EQ(fixture.window().currentPage(), page);
    }
    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }
    double shownPeak() const
    {
        return page->timeGraph()->amplitudeAxis().userRange().high;
    }

    audio_test::FakeSpeaker speaker;
    ScreenModulListening::SpeakerSwitch speakerSwitch;
};

} // namespace

TEST_F(UltrasoundModule, ListensToTheProbeAndScalesTheSignalToItsPeak)
{
    testing_support::EmulatedSignal signal;
    signal.tones[0] = { { 200.0, 40000.0, 0.0 } };
    unit->setSignal(signal);
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::SensorAC own = *state.configuredAcSensor(0);
    own.sensitivity = 7.0f;
    state.setConfiguredAcSensor(0, own);
    fixture.window().OpenModule(ModuleUltrasound, {});
    processEvents();
    ASSERT_EQ(fixture.window().currentPage(), page);
    // The probe stands in for the first input's own sensor while the page is open.
    EXPECT_EQ(*state.configuredAcSensor(0), UltrasoundSettings::defaultSensor());

    // Before any signal the time graph is its background in a frame of the graph's own colour,
    // though it has the focus.
    UltrasoundTimeGraph& graph = *page->timeGraph();
    const GuiResources& gui = GuiResources::instance();
    const QImage empty = graph.grab().toImage();
    EXPECT_EQ(empty.pixelColor(1, 1), gui.brush(GraphBrush::Frame).color());
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), toQColor(gui.scheme()[ColourScheme::Background]));

    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    ASSERT_TRUE(waitFor([&] { return page->timeBuffer().hasResult && !page->levelWidget()->levelText().empty(); }));
    savePicture("ultrasound-listening.png");
    EXPECT_GT(shownPeak(), 0.0);
    // The signal and its axes only: no cursor read-out, and room for the axis numbers at the top
    // and the right.
    EXPECT_TRUE(graph.readout().empty());
    const TextSize widest = QtTextMeasure().extent(GraphFont::Label, L"+888888.88888");
    EXPECT_GE(graph.plotArea().top, widest.height + 5);
    EXPECT_LE(graph.plotArea().right, graph.width() - (widest.width + 5) / 6);
    pressKey(vk::Return);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));

    // F2 scales the shown signal to three times its peak.
    double peak = 0.0;
    {
        k6200::DataBuffer& buffer = page->timeBuffer();
        std::lock_guard guard(buffer);
        peak = std::max(std::abs(buffer.getMinimum()), std::abs(buffer.getMaximum()));
    }
    pressKey(vk::F2);
    EXPECT_DOUBLE_EQ(shownPeak(), 3.0 * peak);
    fixture.window().OpenModule(ModuleLauncher, {});
    processEvents();
    EXPECT_EQ(state.configuredAcSensor(0)->sensitivity, 7.0f) << "the first input's own sensor is back";
}

TEST_F(UltrasoundModule, TheLauncherOpensItWithF2WhileF10IsHeld)
{
    ASSERT_NE(fixture.window().launcher(), nullptr);
    pressKey(vk::F2); // alone it does nothing
    processEvents();
    EXPECT_EQ(page, nullptr);
    keyDown(vk::F10);
    pressKey(vk::F2);
    keyUp(vk::F10);
    processEvents();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(fixture.window().currentPage(), page);
    EXPECT_NE(page->levelWidget(), nullptr);
}

// The sound goes to a device whose mixer has no mute switch: Up tells the user that the speaker
// cannot be muted, and the key no longer offers it.
TEST_F(UltrasoundModule, UpSaysSoWhenTheSpeakerCannotBeMuted)
{
    speakerSwitch = ScreenModulListening::speakerOf("null");
    openPage();
    EXPECT_EQ(key(softkeys::UpKey).labelText(), L"Mute");
    EXPECT_TRUE(key(softkeys::UpKey).enabled);
    std::vector<std::wstring> messages;
    {
        const DialogAnswerer answer = answerMessages(messages);
        pressKey(vk::Up);
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Audio Error:\nCannot mute the speaker" });
    EXPECT_EQ(key(softkeys::UpKey).labelText(), L"Mute");
    EXPECT_FALSE(key(softkeys::UpKey).enabled);
    savePicture("ultrasound-cannot-mute.png");
}

// Without a measuring unit, STOP (Enter) pressed while listening still tries to reach one ends it
// at every moment of that: the page is idle again, and no notice about the missing unit follows.
TEST_F(UltrasoundModule, StopSoonAfterStartWithoutAUnitEndsTheStartQuietly)
{
    table.clear();
    openPage();
    for (const int delayMs : { 0, 50, 100 }) {
        SCOPED_TRACE(delayMs);
        std::vector<std::wstring> messages;
        const StopAfterStart outcome
            = startAndStopAfter(*page, vk::Return, vk::Return, std::chrono::milliseconds(delayMs), messages);
        ASSERT_NE(outcome, StopAfterStart::Failed);
        if (outcome == StopAfterStart::EndedFirst) {
            continue; // the attempt was over before the stop: nothing here was stopped
        }
        EXPECT_FALSE(page->isMeasuring());
        EXPECT_EQ(key(softkeys::EnterKey).labelText(), L"START");
        EXPECT_EQ(messages, std::vector<std::wstring> {});
    }
}

// A page taken apart while its run still tries to reach a unit shows no message of that run: a modal
// loop in the page's destruction would hand the run's end to the page half taken apart (and a
// message nobody answers would hold the program there).
TEST_F(UltrasoundModule, APageTakenApartWhileItsRunTriesToReachAUnitShowsNoMessage)
{
    table.clear();
    openPage();
    testing_support::LogCapture log;
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    // Waits without handling events: the page has not yet heard that no unit answers.
    ASSERT_TRUE(testing_support::waitUntil([&] { return log.contains("Orv: error (2)"); }));
    std::vector<std::wstring> messages;
    const DialogAnswerer answer = answerMessages(messages);
    returnToLauncher();
    EXPECT_EQ(messages, std::vector<std::wstring> {});
}

// An orderly end while the page is open leaves it as F9 does before the settings are written: the
// settings file keeps the first input's own sensor, not the probe, and the probe keeps what was set
// for it on the page. Such an end is for good, so each way runs in a process of its own; the
// process's code says what went wrong.
TEST_F(UltrasoundModule, AnOrderlyEndKeepsTheFirstInputsOwnSensorInTheSettingsFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    enum Outcome { Kept = 0, HungUp = 3, PageNotOpened, StillOpen, ProbeInItsPlace, ProbeChangeLost };
    const struct {
        const char* way;
        std::function<void()> end;
    } ends[] = {
        { "a termination signal",
            [this] {
                fixture.endOnTerminationSignals();
                std::raise(SIGTERM);
            } },
        { "the power-off the user agreed to",
            [this] { fixture.window().postMessage(shellmsg::WM_END_SESSION_QUERY, 0, 0); } },
        { "F9, then the end from the launcher",
            [] {
                pressKey(vk::F9);
                pressKey(vk::F9);
            } },
    };
    const std::filesystem::path settingsFile = platform::fsPath(k6200::PathTable::current().settingsFile);
    k6200::SensorAC own = k6200::SensorAC::accelerometerDefault();
    own.sensitivity = 7.0f;
    k6200::SensorAC probe = UltrasoundSettings::defaultSensor();
    probe.sensitivity = 150.0f;
    // The page opened by its keys on the launcher, the probe changed on it, then the end.
    const auto endFrom = [&](const std::function<void()>& end) {
        QTimer::singleShot(std::chrono::seconds(60), [] { std::_Exit(HungUp); });
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.setConfiguredAcSensor(0, own);
        keyDown(vk::F10);
        pressKey(vk::F2);
        keyUp(vk::F10);
        if (page == nullptr) {
            std::_Exit(PageNotOpened);
        }
        // As the Sensors menu sets it while the page is open.
        state.setConfiguredAcSensor(0, probe);
        const DialogAnswerer yes([](QWidget& open) {
            if (auto* question = dynamic_cast<CMsgDlg*>(&open)) {
                question->endIfRunning(static_cast<int>(answer::Yes));
            }
        });
        end();
        if (!waitFor([&] { return !fixture.window().isVisible(); })) {
            std::_Exit(StillOpen);
        }
        k6200::SensorAC storedOwn;
        k6200::SensorAC storedProbe;
        readSensorKeys(L"sensor1", storedOwn, settingsFile);
        readSensorKeys(L"Ultrasound Sensor", storedProbe, settingsFile);
        std::_Exit(storedOwn != own ? ProbeInItsPlace : storedProbe != probe ? ProbeChangeLost : Kept);
    };
    for (const auto& end : ends) {
        EXPECT_EXIT(endFrom(end.end), testing::ExitedWithCode(Kept), "") << end.way;
    }
}
