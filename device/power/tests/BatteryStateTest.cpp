#include "device/power/BatteryState.h"

#include <gtest/gtest.h>

TEST(BatteryState, LevelColoursFollowTheThresholds)
{
    BatteryState state;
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
    EXPECT_EQ(state.percent, 100);
}
