/*
 * Checks the level thresholds, the start and end of the low-battery warning, and the same warning
 * fed from power-supply files through readPowerStatus. Both sequence tests keep one state across
 * their steps, so the order of the rows matters: each expected change depends on the readings
 * before it.
 */
#include "device/power/BatteryState.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/PowerStatus.h"
#include "testing/TempDir.h"

TEST(BatteryState, LevelColoursFollowTheThresholds)
{
    BatteryState state;
    // A threshold itself belongs to the lower level: 30 is already Alert and 10 already Danger.
    const std::pair<int, BatteryState::Level> cases[] = {
        { 31, BatteryState::Level::Good },
        { 30, BatteryState::Level::Alert },
        { 11, BatteryState::Level::Alert },
        { 10, BatteryState::Level::Danger },
    };
    for (const auto& [percent, level] : cases) {
        state.percent = percent;
        EXPECT_EQ(state.level(), level) << percent;
    }
}

TEST(BatteryState, WarnsOnceWhenTheChargeFallsToSixPercentWithoutCharging)
{
    using Change = BatteryState::Change;
    struct Step {
        int percent;
        bool charging;
        Change change;
        bool low;
    };
    // The first row differs from the initial -1 and so redraws. Charging holds the warning back at
    // 6 % until the fourth row ends it at the same charge; going up to 7 and back to 6 starts a
    // second warning.
    const Step steps[] = {
        { 7, false, Change::Redraw, false },
        { 7, false, Change::None, false },
        { 6, true, Change::Redraw, false },
        { 6, false, Change::WarningStarted, true },
        { 5, false, Change::Redraw, true }, // no second warning
        { 7, false, Change::Redraw, false },
        { 6, false, Change::WarningStarted, true },
        { 6, true, Change::Redraw, false },
        { 255, false, Change::Redraw, false },
    };
    BatteryState state;
    for (const Step& step : steps) {
        EXPECT_EQ(state.applyReading(step.percent, step.charging), step.change) << step.percent << step.charging;
        EXPECT_EQ(state.lowBattery, step.low) << step.percent << step.charging;
    }
    // The last reading, 255, was capped before it was stored.
    EXPECT_EQ(state.percent, 100);
}

TEST(BatteryState, FollowsTheKernelsBatteryReport)
{
    testing_support::TempDir supplies;
    const auto report = [&](const char* capacity, const char* status) {
        std::filesystem::create_directories(supplies / "BAT0");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete when they are read below.
        std::ofstream(supplies / "BAT0" / "type") << "Battery\n";
        std::ofstream(supplies / "BAT0" / "capacity") << capacity << "\n";
        std::ofstream(supplies / "BAT0" / "status") << status << "\n";
        const platform::PowerStatus read = platform::readPowerStatus(supplies.path());
        return std::pair { read.percent, read.charging };
    };
    using Change = BatteryState::Change;
    struct Step {
        const char* capacity;
        const char* status;
        Change change;
    };
    // "Not charging" and "Full" have to count as not charging, since both start a warning here.
    const Step steps[] = {
        { "8", "Discharging", Change::Redraw },
        { "7", "Discharging", Change::Redraw },
        { "6", "Discharging", Change::WarningStarted },
        { "6", "Discharging", Change::None },
        { "5", "Charging", Change::Redraw }, // the warning ends
        { "5", "Not charging", Change::WarningStarted },
        { "7", "Discharging", Change::Redraw }, // ends above 6 %
        { "4", "Full", Change::WarningStarted },
    };
    BatteryState state;
    for (const Step& step : steps) {
        const auto [percent, charging] = report(step.capacity, step.status);
        EXPECT_EQ(state.applyReading(percent, charging), step.change) << step.capacity << " " << step.status;
        // The flag must match the stored values after every step, whichever change was returned.
        EXPECT_EQ(state.lowBattery, state.percent <= BatteryState::lowPercent && !state.charging);
    }
}
