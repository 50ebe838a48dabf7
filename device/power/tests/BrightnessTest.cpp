/*
 * Drives SystemMonitor against a display held in memory, then against BacklightBrightness on
 * temporary folders laid out like the kernel's backlight files. The fake shows which level a step
 * picks and whether it writes at all; the folders cover the conversion between raw brightness and
 * percent, and machines without a usable backlight.
 */
#include "device/power/BacklightBrightness.h"
#include "device/power/SystemMonitor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace {

// A display with a fixed list of levels; the level set is the level read back.
class FakeDisplay : public BrightnessDevice {
public:
    explicit FakeDisplay(std::vector<uint8_t> levels, uint8_t current) : levels_(std::move(levels)), current_(current) {}

    bool open() override { return opens_; }
    void close() override { }
    std::optional<std::vector<uint8_t>> supportedLevels() override { return levels_; }
    std::optional<uint8_t> level() override
    {
        if (failReads_) {
            return std::nullopt;
        }
        return current_;
    }
    bool setLevel(uint8_t level) override
    {
        current_ = level;
        ++sets_;
        return true;
    }

    std::vector<uint8_t> levels_;
    uint8_t current_;
    bool opens_ = true;
    bool failReads_ = false;
    // Counts the writes, which tells a step that wrote nothing from one that wrote the same level
    // again.
    int sets_ = 0;
};

struct Monitor {
    explicit Monitor(std::vector<uint8_t> levels, uint8_t current)
    {
        auto owned = std::make_unique<FakeDisplay>(std::move(levels), current);
        // Taken before ownership moves to the monitor, so that tests can change the display behind
        // its back; valid as long as the monitor lives.
        display = owned.get();
        monitor = std::make_unique<SystemMonitor>(std::move(owned));
    }
    FakeDisplay* display;
    std::unique_ptr<SystemMonitor> monitor;
};

void writeBacklight(const std::filesystem::path& folder, uint32_t maximum, uint32_t brightness)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "max_brightness") << maximum << "\n";
    std::ofstream(folder / "brightness") << brightness << "\n";
}

} // namespace

TEST(SystemMonitor, StepsThroughTheAscendingLevels)
{
    Monitor m({ 10, 40, 70, 100 }, 40);
    ASSERT_TRUE(m.monitor->init());
    uint8_t level = 0;
    EXPECT_TRUE(m.monitor->stepUp(level));
    EXPECT_EQ(level, 70);
    // The step up left 70; from 40 the next lower level is 10.
    m.display->current_ = 40;
    EXPECT_TRUE(m.monitor->stepDown(level));
    EXPECT_EQ(level, 10);

    // At either end: success without a change.
    m.display->current_ = 100;
    level = 0;
    EXPECT_TRUE(m.monitor->stepUp(level));
    EXPECT_EQ(m.display->current_, 100);
    m.display->current_ = 10;
    EXPECT_TRUE(m.monitor->stepDown(level));
    // One write from each of the first two steps; the calls at 100 and at 10 added none.
    EXPECT_EQ(m.display->sets_, 2);

    // A step begins by reading the level, so a failed read ends it before a new level is chosen.
    m.display->failReads_ = true;
    testing_support::LogCapture log;
    EXPECT_FALSE(m.monitor->stepUp(level));
    EXPECT_TRUE(log.contains("SystemMonitor::BrightnessGet Error"));
}

TEST(SystemMonitor, RefusesDisplaysWithoutTwoLevels)
{
    testing_support::LogCapture log;
    Monitor single({ 50 }, 50);
    EXPECT_FALSE(single.monitor->init());
    EXPECT_FALSE(single.monitor->ready());
    EXPECT_TRUE(log.contains("Monitor POSSIBLE_BRIGHTNESSES_CNT = 1"));

    Monitor missing({ 10, 20 }, 10);
    missing.display->opens_ = false;
    EXPECT_FALSE(missing.monitor->init());
    EXPECT_TRUE(log.contains("Monitor handle not created"));
    uint8_t level = 0;
    // The fake would still answer, but after the failed init the monitor is closed and does not
    // ask it.
    EXPECT_FALSE(missing.monitor->BrightnessGet(level));
}

TEST(BacklightBrightness, OffersPercentStepsThatReadBackAsThemselves)
{
    // The maxima range from fewer raw steps than ten-percent levels (7, about 14 % each) over one
    // step per percent (100) to very fine ones (120000).
    for (const uint32_t maximum : { 7u, 11u, 100u, 255u, 120000u }) {
        testing_support::TempDir dir;
        writeBacklight(dir / "panel", maximum, maximum);
        SystemMonitor monitor(std::make_unique<BacklightBrightness>(dir.path()));
        ASSERT_TRUE(monitor.init()) << maximum;
        EXPECT_GE(monitor.levels().size(), 2u) << maximum;
        EXPECT_EQ(monitor.levels().back(), 100) << maximum;
        uint8_t level = 0;
        ASSERT_TRUE(monitor.BrightnessGet(level));
        EXPECT_EQ(level, 100);
        // Down to the bottom and back up, one supported level per step.
        for (auto it = monitor.levels().rbegin() + 1; it != monitor.levels().rend(); ++it) {
            ASSERT_TRUE(monitor.stepDown(level));
            EXPECT_EQ(level, *it) << maximum;
        }
        // The way down ended on the lowest level, so the first step up must reach the second.
        for (auto it = monitor.levels().begin() + 1; it != monitor.levels().end(); ++it) {
            ASSERT_TRUE(monitor.stepUp(level));
            EXPECT_EQ(level, *it) << maximum;
        }
    }
}

TEST(BacklightBrightness, AMachineWithoutBacklightHasNoMonitor)
{
    testing_support::TempDir dir;
    SystemMonitor monitor(std::make_unique<BacklightBrightness>(dir / "none"));
    EXPECT_FALSE(monitor.init());
    // The device exists, but a maximum of 0 gives no range to divide into levels.
    writeBacklight(dir / "zero", 0, 0);
    SystemMonitor zero(std::make_unique<BacklightBrightness>(dir.path()));
    EXPECT_FALSE(zero.init());
}
