/*
 * Tests of a speed detection run on a module page, driven through a real main window with an
 * emulated unit as hardware. The fixture opens the page and lends it the driver. A test then
 * starts a run, pumps events until the engine stops, may overwrite the result buffer under its
 * lock, and calls finishSpeedDetection. That call takes the tacho speed from the buffer or gets a
 * speed through dialogs, which a DialogAnswerer set up beforehand answers with key presses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer/DataBufferSpec.h"
#include "core/instrument/InstrumentState.h"
#include "core/result/ResultStatus.h"
#include "core/units/DisplayUnits.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/tests/ProcessorFixture.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/InfoWnd.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace guitest;
using processor_testing::Measurement;

namespace {

// A module page whose runs measure the emulated unit.
class EmulatedRunPage : public RecordingPage {
public:
    // Not owned. It must be set before a run starts, because makeRunEngine dereferences it.
    testing_support::EmulatedUnitDriver* driver = nullptr;
    UsbUnitTable table;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        auto engine = std::make_unique<MeasEngine>(nullptr, *driver, table);
        engine->filterEnvironment() = filter_test::committedEnvironment();
        return engine;
    }
};

// Hands the page made by the registered factory to the fixture with its concrete type, which
// OpenModule does not return here.
EmulatedRunPage* lastPage = nullptr;

k6200::SensorAC sensorIn(const k6200::Unit& unit)
{
    k6200::SensorAC sensor;
    sensor.unit = unit;
    sensor.sensitivity = 100.0f;
    return sensor;
}

class SpeedDetectionTest : public ::testing::Test {
protected:
    SpeedDetectionTest()
    {
        driver.add("EMU0001");
        COrvDlg::registerModulePage(ModuleAnalyser, [](const std::wstring&) {
            lastPage = new EmulatedRunPage();
            return lastPage;
        });
        // The factory must be registered by now, and lastPage is read only after the page has been
        // opened. Driver and table entry follow before any test can start a run.
        fixture.window().OpenModule(ModuleAnalyser, {});
        processEvents();
        page = lastPage;
        page->driver = &driver;
        page->table.set(0, "EMU0001");
        overall.params().setChannel1(&firstInput);
    }
    ~SpeedDetectionTest() override
    {
        // Null when the test has already closed the page. The run is cleared in the destructor
        // body, while the driver, the measurement and the instrument state it uses still exist.
        if (page != nullptr) {
            page->clearRunObjects();
        }
        COrvDlg::registerModulePage(ModuleAnalyser, nullptr);
    }

    // Starts a detection over the overall value's channel and waits for the end of its run.
    void runDetection()
    {
        std::vector<std::wstring> reasons;
        ASSERT_TRUE(page->startSpeedDetection({ &overall.node }, reasons)) << reasons.size();
        EXPECT_NE(page->runTimerId(), 0);
        // Events are pumped inside the condition because timers and queued signals of this thread
        // would stall in a plain wait.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !page->runEngine()->isRunning();
        }));
    }

    // The detection's result as a spectrum without a tacho speed: peaks on lines 50 (stronger) and
    // 100 of its 1-Hz lines.
    void replaceByTwoPeaks()
    {
        auto& spectrum = dynamic_cast<k6200::DataBufferSpec&>(*page->speedDetectionBuffer());
        std::lock_guard lock(spectrum);
        ASSERT_TRUE(spectrum.hasResult);
        std::fill(spectrum.amplitude.begin(), spectrum.amplitude.end(), 0.0);
        const double shape[] = { 1, 2, 4, 2, 1 };
        for (int i = 0; i < 5; ++i) {
            spectrum.amplitude[48 + i] = 2 * shape[i];
            spectrum.amplitude[98 + i] = shape[i];
        }
        // Zero speed means no tacho reading. The status is cleared too, since an error status
        // leads to a message instead of the peak list.
        spectrum.header.speed = 0.0;
        spectrum.header.status = 0;
    }

    CNotifyWnd* findNotice() const
    {
        // The windows carry no meta-object of their own: findChildren would match every widget.
        for (QWidget* child : fixture.window().findChildren<QWidget*>()) {
            if (auto* notice = dynamic_cast<CNotifyWnd*>(child)) {
                return notice;
            }
        }
        return nullptr;
    }

    // Declared before the window, so it is destroyed after it and outlives the page that points to
    // it.
    testing_support::EmulatedUnitDriver driver;
    mutable MainWindowFixture fixture;
    EmulatedRunPage* page = nullptr;
    Measurement overall { k6200::DataTypeWideband, 1 };
    // After the window: its start sets the units up, and the run needs the hardware units back.
    processor_testing::InstrumentReset instrument;
    // A member, so that the address given to setChannel1 stays valid for the whole test.
    const uint8_t firstInput = 1;
};

} // namespace

TEST_F(SpeedDetectionTest, TheTachoSpeedOfTheRunIsTakenAsFound)
{
    runDetection();
    ASSERT_NE(page->speedDetectionBuffer(), nullptr);
    // Read before finishing, which drops the buffer along with the engine and the timer.
    const double measured = page->speedDetectionBuffer()->header.speed;
    EXPECT_GT(measured, 0.0) << "the emulated unit's tacho turns";
    bool found = false;
    double speed = 0.0;
    EXPECT_TRUE(page->finishSpeedDetection(found, speed));
    EXPECT_TRUE(found);
    EXPECT_EQ(speed, measured);
    EXPECT_EQ(page->runEngine(), nullptr);
    EXPECT_EQ(page->speedDetectionBuffer(), nullptr);
    EXPECT_EQ(page->runTimerId(), 0);
}

TEST_F(SpeedDetectionTest, WithoutATachoTheUserPicksAPeakOrTypesTheSpeed)
{
    struct Case {
        const char* name;
        std::function<void()> answerList;
        bool result;
        double speed;
    };
    // The list opens on its first row, the strongest peak. Up from there reaches the last row,
    // manual entry. The typed 1500 is in display units and is divided by the unit factor: a factor
    // of 60 would give 25.
    const Case cases[] = {
        { "the strongest peak", [] { pressKey(vk::Return); }, true, 50.0 },
        { "the second peak", [] { pressKey(vk::Down); pressKey(vk::Return); }, true, 100.0 },
        { "typed in", [] { pressKey(vk::Up); pressKey(vk::Return); }, true, 1500.0 / k6200::speedUnitFactor() },
        { "cancelled", [] { pressKey(vk::Escape); }, false, 0.0 },
    };
    for (const Case& c : cases) {
        // Each case needs its own run, because finishing discards the result.
        runDetection();
        replaceByTwoPeaks();
        std::vector<std::wstring> rows;
        std::wstring title;
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* list = dynamic_cast<DlgSelectSpeed*>(&open)) {
                for (int i = 0; i < list->list().count(); ++i) {
                    // Rows are collected before the answer closes the dialog.
                    rows.push_back(list->list().item(i).label);
                }
                c.answerList();
            } else if (auto* entry = dynamic_cast<CTextEditDlg*>(&open)) {
                entry->entryField().setText(QStringLiteral("1500"));
                pressKey(vk::Return);
            }
        });
        bool found = true;
        double speed = -1.0;
        EXPECT_EQ(page->finishSpeedDetection(found, speed), c.result) << c.name;
        // A picked or typed speed still leaves found false: only a tacho speed counts as found,
        // while the return value tells whether there is a speed at all.
        EXPECT_FALSE(found) << c.name;
        EXPECT_NEAR(speed, c.speed, 1e-6) << c.name;
        EXPECT_EQ(rows, (std::vector<std::wstring> { L"50", L"100", L"manual entry" })) << c.name;
    }
}

TEST_F(SpeedDetectionTest, AFaultyResultIsExplainedAndTheSpeedAskedFor)
{
    runDetection();
    {
        // The block releases the lock before finishSpeedDetection needs the buffer.
        auto& spectrum = *page->speedDetectionBuffer();
        std::lock_guard lock(spectrum);
        spectrum.header.speed = 0.0;
        spectrum.header.status = ResultStatus::IcpError1;
    }
    std::vector<std::wstring> messages;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            // Both texts are joined so that one comparison checks them and the number of messages.
            messages.push_back(message->mainText() + L"|" + message->detailText());
            pressKey(vk::Return);
        } else if (dynamic_cast<CTextEditDlg*>(&open) != nullptr) {
            pressKey(vk::Escape);
        }
    });
    // Both start with values other than the expected ones, so the checks prove that they were
    // written.
    bool found = true;
    double speed = 5.0;
    EXPECT_FALSE(page->finishSpeedDetection(found, speed));
    EXPECT_FALSE(found);
    EXPECT_EQ(speed, 0.0);
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Speed could not be detected|ICP error" }));
}

TEST_F(SpeedDetectionTest, AStartWithoutAVibrationSensorShowsWhyAndLeavesNoRun)
{
    // A temperature unit on channel 1, the one the overall value measures, makes the sensor
    // unsuitable.
    k6200::InstrumentState::instance().setAcSensor(1, sensorIn(k6200::Unit(k6200::UnitCelsius)));
    std::vector<std::wstring> messages;
    // Set up before the start, since here startSpeedDetection itself shows the message.
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            messages.push_back(message->mainText() + L"|" + message->detailText());
            pressKey(vk::Return);
        }
    });
    std::vector<std::wstring> reasons;
    EXPECT_FALSE(page->startSpeedDetection({ &overall.node }, reasons));
    EXPECT_EQ(messages, (std::vector<std::wstring> { L"Speed could not be detected|Improper sensor" }));
    EXPECT_EQ(page->runEngine(), nullptr);
    EXPECT_EQ(page->speedDetectionBuffer(), nullptr);
    EXPECT_EQ(page->runTimerId(), 0);
}

TEST_F(SpeedDetectionTest, APageThatGoesDuringADetectionTakesItsRunAlong)
{
    std::vector<std::wstring> reasons;
    // Started directly, as runDetection would wait for the end and the page has to go while the
    // run is on.
    ASSERT_TRUE(page->startSpeedDetection({ &overall.node }, reasons));
    ASSERT_NE(findNotice(), nullptr) << "\"Speed Detection\" shows while it runs";
    // Taken while the panel exists. A QPointer turns null once its window is destroyed, which the
    // last loop checks.
    const std::vector<QPointer<InfoWnd>> unitWindows = createMeasStatusPanel(page->statusBar(), false).unitWindows();
    ASSERT_FALSE(unitWindows.empty());
    fixture.window().showLauncher();
    // The page is gone with the launcher's return, so the destructor must not touch it.
    page = nullptr;
    EXPECT_EQ(findNotice(), nullptr);
    EXPECT_EQ(measStatusPanel(), nullptr);
    for (const QPointer<InfoWnd>& window : unitWindows) {
        EXPECT_TRUE(window.isNull()) << "no unit window stays over the next page";
    }
}
