// The sensor picture and the checks the module pages make before a measurement starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorTacho.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "device/power/SystemMonitor.h"
#include "device/usb/DeviceCommand.h"
#include "device/usb/UsbUnitTable.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/MyDialogBrightness.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ChannelSetup.h"
#include "ui/windows/SensorHelperWindow.h"

using namespace guitest;

TEST(SensorHelperWindow, CoversTheLowerRightOfThePageAreaWithOrWithoutItsPicture)
{
    // The picture window keeps its size on both screens and only moves, because it is fixed to the
    // lower right corner of the page area.
    for (const auto& [width, height] : { std::pair { 800, 600 }, std::pair { 1024, 768 } }) {
        MainWindowFixture fixture(width, height);
        const QRect page = fixture.window().currentPage()->geometry();
        SensorHelperWindow shown;
        shown.create();
        EXPECT_TRUE(shown.hasPicture());
        // On the 800 by 600 screen the page area ends at 710 and 535, so the window starts at 710
        // - 400 = 310 and 535 - 247 = 288.
        EXPECT_EQ(shown.geometry(), QRect(page.right() + 1 - 400, page.bottom() + 1 - 247, 400, 247)) << width;
        EXPECT_FALSE(shown.isVisible()) << "its owner shows it";
        EXPECT_FALSE(shown.isEnabled());
        EXPECT_EQ(windowTopOf(shown), page.bottom() + 1 - 247);

        // The first window has already loaded its picture; only the one created below misses it.
        // The next round builds a new fixture and expects the picture to be there again.
        std::filesystem::remove(
            platform::fsPath(k6200::PathTable::current().programPictureFolder) / "SensorAngles.svg");
        SensorHelperWindow blank;
        blank.create();
        EXPECT_FALSE(blank.hasPicture());
        blank.show();
        const QImage image = blank.grab().toImage();
        // Without its picture the window is still drawn: black at the corner and white near the
        // middle of its 400 by 247 pixels.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(200, 120), QColor(Qt::white));
    }
}

TEST(PageChecks, ATachoOfSeveralPulsesPerRotationRefusesTheTachoTrigger)
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 2);
    MainWindowFixture fixture;
    Screen& page = *fixture.window().currentPage();
    std::vector<std::wstring> messages;
    // Remembers the message answered last, because the callback may see the same window again
    // before it closes and would then record its text twice.
    QWidget* answered = nullptr;
    DialogAnswerer answerer([&messages, &answered](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open); message != nullptr && &open != answered) {
            answered = &open;
            messages.push_back(message->mainText());
            message->endIfRunning(1);
        }
    });
    EXPECT_TRUE(page.checkTachoTrigger());
    // A changed copy is stored back, so the check sees the new value through the instrument state.
    // Two pulses per rotation are enough to refuse the trigger.
    k6200::SensorTacho tacho = *state.speedSensor(1);
    tacho.pulsesPerRotation = 2;
    state.setSpeedSensor(1, tacho);
    EXPECT_FALSE(page.checkTachoTrigger());
    EXPECT_EQ(messages,
        std::vector<std::wstring> { L"Tacho pulses per rotation not equal 1.\nTacho trigger is not available." });
    EXPECT_FALSE(page.checkBatteryLow()) << "no battery warning";
    // The instrument state is shared by all tests, so it goes back to a single unit.
    state.createUnits(1, 1);
}

namespace {

// A display of three levels.
class FakeBacklight : public BrightnessDevice {
public:
    explicit FakeBacklight(uint8_t level)
        : level_(level)
    {
    }
    bool open() override { return true; }
    void close() override { }
    // Three steps suffice to show a move in both directions and a stop at each end.
    std::optional<std::vector<uint8_t>> supportedLevels() override { return std::vector<uint8_t> { 20, 60, 100 }; }
    std::optional<uint8_t> level() override { return level_; }
    bool setLevel(uint8_t level) override
    {
        level_ = level;
        return true;
    }

private:
    uint8_t level_;
};

} // namespace

TEST(BrightnessDialog, StepsThroughTheLevelsKeepsTheEndsIgnoresEscAndEndsOnEnter)
{
    MainWindowFixture fixture;
    SystemMonitor monitor(std::make_unique<FakeBacklight>(60));
    MyDialogBrightness dialog(monitor);
    std::vector<std::wstring> shown;
    // Set up beforehand, since runModal() returns only when the dialog ends; the keys are pressed
    // from inside its loop.
    whenLoopRuns([&] {
        shown.push_back(dialog.valueText());
        // From 60% the keys give 100, 100 (already at the top), 100 (Esc changes nothing), 60, 20
        // and 20 (already at the bottom). With the value shown at first that makes seven entries.
        for (const uint32_t key : { vk::Up, vk::Up, vk::Escape, vk::Down, vk::Down, vk::Down }) {
            pressKey(key);
            shown.push_back(dialog.valueText());
        }
        EXPECT_TRUE(dialog.isRunning()) << "Esc does not end it";
        pressKey(vk::Return);
    });
    EXPECT_EQ(dialog.runModal(), 0);
    EXPECT_EQ(shown, (std::vector<std::wstring> { L"60%", L"100%", L"100%", L"100%", L"60%", L"20%", L"20%" }));
    uint8_t level = 0;
    // A failing read shows that the dialog has closed the device it was using.
    EXPECT_FALSE(monitor.BrightnessGet(level)) << "closed when the dialog ends";
}

TEST(ChannelSetup, GoesOnlyToHardwareUnitsWhoseSuppliesChanged)
{
    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    const std::shared_ptr<testing_support::EmulatedUnit> first = driver.add("EMU0001");
    const std::shared_ptr<testing_support::EmulatedUnit> second = driver.add("EMU0002");
    UsbUnitTable table;
    table.set(0, "EMU0001");
    table.set(1, "EMU0002");
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(2, 2);
    // Counts only the setup commands, so other traffic to a unit does not disturb the result.
    const auto setups = [](const testing_support::EmulatedUnit& unit) {
        const std::vector<uint8_t> codes = unit.commandCodes();
        return std::count(codes.begin(), codes.end(), UnitCommand::Setup);
    };

    // Takes the present supplies as the baseline. Sending compares against it, so without a change
    // neither unit gets a command.
    state.rememberIcpFlags();
    sendChannelSetup(driver, table);
    EXPECT_EQ(setups(*first) + setups(*second), 0) << "nothing changed";

    // Index 1 belongs to the second serial number in the table, so only that unit may be sent its
    // setup.
    state.unit(1)->setup.acSensors[0].icp = 1;
    sendChannelSetup(driver, table);
    EXPECT_EQ(setups(*first), 0);
    EXPECT_EQ(setups(*second), 1);
    EXPECT_TRUE(fixture.window().isEnabled()) << "the busy notice has gone";

    // Drops the baseline and the second unit, which would otherwise stay in the shared state for
    // later tests.
    state.forgetIcpFlags();
    state.createUnits(1, 1);
}
