/*
 * Checks the panel that accompanies a measurement: its status line, unit windows, warnings, read
 * notice and closing messages, together with the page's countdown. A fixture opens a recording
 * page in a real window, and the tests create the panel on that page's status bar. They change the
 * state of the units and call refresh(), which brings the display up to date; finish() then tells
 * why the run ended. One test runs an engine on an emulated USB unit, while the others need no
 * engine. Units, settings and panel are reached through process-wide functions, so what a test
 * changes there has to be undone in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer/DataBufferSpec.h"
#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/CountDownTracker.h"
#include "device/engine/MeasEngine.h"
#include "device/engine/RunIndicators.h"
#include "device/power/PowerSettings.h"
#include "device/usb/UsbUnitTable.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/InfoWnd.h"
#include "ui/windows/MeasCountDownWnd.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace guitest;
using namespace softkeys;

namespace {

// The cast comes before the shift because 20 << 30 does not fit into an int. These are 20 GiB,
// which the status line shows as "20.0GB".
constexpr uint64_t plentyOfSpace = uint64_t(20) << 30;

RecordingPage* lastPage = nullptr;

class MeasStatusPanelTest : public ::testing::Test {
protected:
    MeasStatusPanelTest()
    {
        COrvDlg::registerModulePage(ModuleAnalyser, [](const std::wstring&) {
            lastPage = new RecordingPage();
            return lastPage;
        });
        // The module is opened only after the registration, so the factory has set lastPage by the
        // time it is copied.
        fixture.window().OpenModule(ModuleAnalyser, {});
        processEvents();
        page = lastPage;
    }
    ~MeasStatusPanelTest() override
    {
        // The engine's devices measure the units of the instrument state.
        page->clearRunObjects();
        // The panel sits on the page's status bar, so it goes while the window still exists:
        // members are destroyed only after this body.
        destroyMeasStatusPanel();
        COrvDlg::registerModulePage(ModuleAnalyser, nullptr);
    }

    // The injected reading replaces the real disc, so the result does not depend on the machine
    // that runs the test. Pass a smaller value to provoke the stop for lack of space.
    MeasStatusPanel& createPanel(bool showDiscSpace, uint64_t freeBytes = plentyOfSpace)
    {
        MeasStatusPanel& panel = createMeasStatusPanel(page->statusBar(), showDiscSpace);
        panel.setFreeSpaceReading([freeBytes] { return freeBytes; });
        return panel;
    }

    // Returns the right-hand part of the bar's last row, where the panel writes its fields
    // separated by semicolons; it is empty when no run is shown.
    std::wstring statusLine() const
    {
        const CMyStatusBar& bar = *page->statusBar();
        return bar.row(bar.lastRow()).right;
    }

    static k6200::ModuleStatus& status(int unit) { return k6200::InstrumentState::instance().unit(unit)->status; }

    // Declared first, so it is built before the driver and the window and destroyed after both.
    processor_testing::InstrumentReset instrument;
    // The emulated unit outlives the window and the page's engine.
    testing_support::EmulatedUnitDriver driver;
    MainWindowFixture fixture;
    // Owned by the window; valid as long as the module stays open.
    RecordingPage* page = nullptr;
};

// Answers every message box with Enter and keeps its text.
class MessageRecorder {
public:
    MessageRecorder()
        : answerer_([this](QWidget& open) {
            // Other dialogs are left alone, so an unexpected one is not answered by mistake.
            if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
                texts.push_back(message->mainText());
                pressKey(vk::Return);
            }
        })
    {
    }
    // Has to stay above the answerer: members are built in this order and destroyed in reverse, so
    // the list exists whenever the callback may run.
    std::vector<std::wstring> texts;

private:
    DialogAnswerer answerer_;
};

} // namespace

TEST_F(MeasStatusPanelTest, ARunOnTheEmulatedUnitShowsItsStateAndCountDown)
{
    driver.add("EMU0001");
    // The table assigns the serial number to unit 0; the engine finds the emulated unit through
    // it.
    UsbUnitTable table;
    table.set(0, "EMU0001");
    GlobalSettings::live().minimalMeasCountDownGlobal = 1;
    page->setRunEngine(std::make_unique<MeasEngine>(nullptr, driver, table));
    MeasEngine& engine = *page->runEngine();
    engine.filterEnvironment() = filter_test::committedEnvironment();
    std::vector<std::wstring> errors;
    ASSERT_TRUE(engine.open(RunInputs::current(), errors));
    processor_testing::Measurement spectrum(k6200::DataTypeSpec, 2);
    const float fmax = 800.0f;
    const uint32_t lines = 1600; // 0.5-Hz lines: two seconds of signal
    spectrum.params().setBandFmax(&fmax);
    spectrum.params().setLineCount(&lines);
    // The parameters were changed after the measurement was built, so it is bound again before the
    // engine gets its buffer.
    spectrum.rebind();
    int32_t added = -1;
    std::vector<std::wstring> warnings;
    // The engine receives a plain pointer and the measurement keeps the buffer. That is why the
    // run objects are cleared explicitly at the end: the local measurement goes before the
    // fixture's destructor runs.
    ASSERT_TRUE(engine.addBuffer(spectrum.buffer.get(), added, errors, warnings));
    ASSERT_TRUE(engine.prepare(errors));

    MeasStatusPanel& panel = createPanel(true);
    page->createCountDown(engine);
    ASSERT_NE(page->countDown(), nullptr);
    // Nothing has been measured yet, and one block of this spectrum takes 1 / 0.5 Hz = 2 s.
    EXPECT_EQ(page->countDown()->text(), L"0s/2s");
    EXPECT_TRUE(page->statusBar()->row(0).rect.contains(page->countDown()->geometry())) << "in the title row";

    ASSERT_TRUE(engine.start());
    bool sawMeasuring = false;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        panel.refresh();
        page->refreshCountDown(&engine);
        // Remembered across the polls, because the line may already have changed by the time the
        // engine has stopped.
        sawMeasuring = sawMeasuring || statusLine().starts_with(L"Measuring;RT;");
        return !engine.isRunning();
    }));
    // The engine may have stopped after the last refresh inside the loop, so both displays are
    // brought up to date once more.
    panel.refresh();
    page->refreshCountDown(&engine);
    EXPECT_TRUE(sawMeasuring);
    EXPECT_TRUE(statusLine().ends_with(L";20.0GB")) << std::string(statusLine().begin(), statusLine().end());
    EXPECT_EQ(page->countDown()->text(), L"2s/2s") << "the finished result shows its whole time";
    EXPECT_EQ(page->countDown()->filledWidth(), page->countDown()->width());
    EXPECT_TRUE(spectrum.buffer->hasResult);

    MessageRecorder messages;
    // The return value tells whether the end needs attention. A clean run yields false, shows no
    // message and empties the status line.
    EXPECT_FALSE(panel.finish()) << "a clean run has nothing to say";
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(statusLine(), L"");
    page->deleteCountDown();
    EXPECT_EQ(page->countDown(), nullptr);
    page->clearRunObjects(); // before the measurement goes
}

TEST_F(MeasStatusPanelTest, UnitWindowsStackUpFromThePageCornerAboveTheReadNotice)
{
    k6200::InstrumentState::instance().createUnits(1, 2);
    MeasStatusPanel& panel = createPanel(false);
    ASSERT_EQ(panel.unitWindows().size(), 2u);
    const ScreenLayout& layout = GuiResources::instance().layout();
    // A unit window may take up to three quarters of the client width.
    EXPECT_LE(panel.unitWindows()[0]->width(), layout.clientWidth * 3 / 4);

    status(0).start(int64_t(12) * 10000000); // settling
    status(1).setIdle();
    status(1).setWaitingForTrigger(true);
    panel.refresh();
    InfoWnd& first = *panel.unitWindows()[0];
    InfoWnd& second = *panel.unitWindows()[1];
    ASSERT_TRUE(first.isVisible());
    ASSERT_TRUE(second.isVisible());
    EXPECT_EQ(first.mainText(), L"A: Device Initialisation");
    EXPECT_EQ(second.mainText(), L"B: Waiting for trigger");
    // The layout's edges lie one past the last pixel while QRect's lie on it, hence the + 1 here
    // and below.
    EXPECT_EQ(second.geometry().right() + 1, layout.pageArea.right);
    EXPECT_EQ(second.geometry().bottom() + 1, layout.pageArea.bottom) << "the last unit lowest";
    // The windows touch without a gap: the upper one ends where the lower one begins.
    EXPECT_EQ(first.geometry().bottom() + 1, second.geometry().top());
    // Without disc space the line ends after the second field; with it another semicolon follows.
    EXPECT_EQ(statusLine(), L"Measuring;RT");

    status(1).setWaitingForTrigger(false);
    // The first count sets the size of the backlog, the second what is left of it: (1000 - 400) /
    // 1000 gives the 60% below.
    status(1).count(1000); // the second unit drains its backlog
    status(1).count(400);
    panel.refresh();
    ASSERT_NE(panel.readNotice(), nullptr);
    EXPECT_EQ(panel.readNotice()->progressBar()->text(), L"60%");
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible()) << "draining shows no unit window";
    // The read notice takes the lowest place, and the remaining unit window moves up to stand
    // directly on it.
    EXPECT_EQ(first.geometry().bottom() + 1, panel.readNotice()->geometry().top());

    status(1).setIdle();
    panel.refresh();
    EXPECT_EQ(panel.readNotice(), nullptr);
    panel.finish();
    // This unit is still settling, so it is finish() that hides its window, not a change of state.
    EXPECT_FALSE(first.isVisible());
}

TEST_F(MeasStatusPanelTest, TheIcpWarningTakesTheKeysUntilContinueAndComesOnce)
{
    // With this setting off the error leads to a warning the user can dismiss instead of ending
    // the run.
    GlobalSettings::live().stopIfIcpError = false;
    k6200::InstrumentState::instance().createUnits(1, 1);
    MeasStatusPanel& panel = createPanel(false);
    // With nothing to show, the panel does not claim the soft keys, and the page is told so.
    EXPECT_FALSE(page->setRunPanelKeys());
    status(0).setIcpError(0, true);
    panel.refresh();
    ASSERT_NE(panel.icpWarning(), nullptr);
    EXPECT_TRUE(panel.icpWarning()->isVisible());
    const SoftKeyBar& keys = SoftKeyBar::normal();
    EXPECT_EQ(keys.pageCount(), 1);
    EXPECT_EQ(keys.entry(EnterKey).labelText(), L"Continue");
    EXPECT_EQ(keys.entry(EscKey).labelText(), L"Stop\nMeas");
    EXPECT_FALSE(keys.entry(TabKey).enabled);
    EXPECT_FALSE(BtnWindows::instance().caption(0)->isTextVisible());

    pressKey(vk::Tab); // a key of the page: the page keeps only the panel's keys
    EXPECT_EQ(keys.entry(EnterKey).labelText(), L"Continue");
    pressKey(vk::Return); // "Continue"
    // Enter closes the warning and is used up by it, so it must not reach the page as well.
    EXPECT_EQ(panel.icpWarning(), nullptr);
    EXPECT_TRUE(page->keys.empty()) << "Continue is not the page's Enter";
    EXPECT_TRUE(keys.entry(TabKey).enabled) << "the page's keys are back";
    // The error is cleared and raised anew, so a warning here would be a second one and not the
    // old one still standing.
    status(0).setIcpError(0, false);
    status(0).setIcpError(0, true);
    panel.refresh();
    EXPECT_EQ(panel.icpWarning(), nullptr) << "not again in this run";

    page->showRunNotice(L"Check the sensor");
    ASSERT_NE(panel.runNotice(), nullptr);
    EXPECT_TRUE(panel.isRunning());
    // Escape stops the measurement through the page, which counts one stop; the window itself goes
    // only when the page closes its run windows.
    pressKey(vk::Escape); // "Stop\nMeas"
    EXPECT_EQ(page->stops, 1);
    EXPECT_TRUE(page->closeRunWindows()) << "the page's end of the run";
    // The result tells whether there was anything to close, so the second call yields false.
    EXPECT_FALSE(page->closeRunWindows());
    EXPECT_FALSE(page->stopIfRunPanelShown());
    EXPECT_EQ(page->stops, 1);
}

TEST_F(MeasStatusPanelTest, TheEndOfARunTellsWhyItStopped)
{
    k6200::InstrumentState::instance().createUnits(1, 1);
    // 900 MiB are 943,718,400 bytes, below the 1,073,741,824 of a gigabyte, so the first refresh
    // already asks for a stop.
    MeasStatusPanel& tight = createPanel(true, uint64_t(900) << 20);
    tight.refresh();
    EXPECT_TRUE(tight.stopRequested()) << "less than a gigabyte left";
    EXPECT_EQ(statusLine(), L"Measuring;RT;");
    {
        // The inner scope removes this answerer before the next one is created, so that no message
        // is answered by both.
        MessageRecorder messages;
        EXPECT_FALSE(tight.finish()) << "the space message leaves the page its own end";
        EXPECT_EQ(messages.texts, (std::vector<std::wstring> { L"Not enough space" }));
    }

    MeasStatusPanel& failed = createPanel(false);
    // Two reasons at once: the end of the record and a unit error. Both are told, in this order.
    status(0).setFurtherFlag(EndOfDataFlag, true);
    status(0).setError(19);
    MessageRecorder messages;
    const std::wstring memoryError = L"Memory size required by measurements is higher then available memory. "
                                     L"Decrease number of samples or lines.";
    EXPECT_TRUE(failed.finish());
    EXPECT_EQ(messages.texts, (std::vector<std::wstring> { L"End of Record", memoryError }));
    // Emptied so that the second finish() is judged on its own. The error is still set on the unit
    // and is therefore told again.
    messages.texts.clear();
    EXPECT_TRUE(failed.finish(true)) << "a record batch goes on: only the memory error";
    EXPECT_EQ(messages.texts, (std::vector<std::wstring> { memoryError }));
}

TEST_F(MeasStatusPanelTest, TheFreeSpaceIsReadOnlyWhileItIsShown)
{
    k6200::InstrumentState::instance().createUnits(1, 1);
    for (const bool shown : { false, true }) {
        SCOPED_TRACE(shown);
        int readings = 0;
        MeasStatusPanel& panel = createMeasStatusPanel(page->statusBar(), shown);
        panel.setFreeSpaceReading([&readings] {
            ++readings;
            return plentyOfSpace;
        });
        panel.refresh();
        // One refresh reads the free space once, and not at all when the panel does not show it.
        EXPECT_EQ(readings, shown ? 1 : 0);
    }
}

// Records the display power values asked for on mains and on battery.
class RecordingPowerScheme : public DisplayPowerScheme {
public:
    // Keeps a reference because the scheme itself is handed over to the power settings; the test
    // reads the values from its own list, which must outlive the binding.
    explicit RecordingPowerScheme(std::vector<uint32_t>& values)
        : values_(values)
    {
    }
    int32_t writeAcValueIndex(uint32_t value) override
    {
        values_.push_back(value);
        return 0;
    }
    // Mains and battery values go into the same list in the order they are written, so one change
    // of the display's state appears as a pair of equal entries.
    int32_t writeDcValueIndex(uint32_t value) override
    {
        values_.push_back(value);
        return 0;
    }
    int32_t setActive() override { return 0; }

private:
    std::vector<uint32_t>& values_;
};

TEST_F(MeasStatusPanelTest, DestroyingThePanelClearsItsWindowsAndStatusLine)
{
    k6200::InstrumentState::instance().createUnits(1, 1);
    std::vector<uint32_t> powerValues;
    // Bound before the panel is created, so that no value written for the run is missed.
    PowerSettings::instance().bind(std::make_unique<RecordingPowerScheme>(powerValues));
    MeasStatusPanel& panel = createPanel(true);
    status(0).start(int64_t(5) * 10000000);
    panel.refresh();
    panel.showNotice(L"Notice");
    // Guarded pointers, since both windows are expected to be deleted along with the panel and a
    // plain pointer could not show it.
    QPointer<InfoWnd> window = panel.unitWindows()[0].data();
    QPointer<CNotifyWnd> notice = panel.runNotice();
    EXPECT_EQ(window->mainText(), L"Device Initialisation") << "a single unit has no letter";
    destroyMeasStatusPanel();
    EXPECT_EQ(measStatusPanel(), nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(notice.isNull());
    EXPECT_EQ(statusLine(), L"");
    // The display keeps its power for the run and is idle again after it.
    EXPECT_EQ(powerValues, (std::vector<uint32_t> { 0, 0, 1, 1 }));
    // Releases the scheme while the list it refers to still exists.
    PowerSettings::instance().bind(nullptr);
}
