#include "ui/model/BatterySymbol.h"

#include <gtest/gtest.h>

TEST(BatterySymbol, LevelColoursFollowTheThresholds)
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

TEST(BatterySymbol, TheBarFillsTheBodyFromTheRight)
{
    const BatteryGeometry full = BatteryGeometry::compute(50, 16, 100);
    EXPECT_EQ(full.tip, (PixelRect { 0, 4, 4, 12 }));
    EXPECT_EQ(full.body, (PixelRect { 4, 0, 50, 16 }));
    EXPECT_EQ(full.level, full.body);
    const BatteryGeometry low = BatteryGeometry::compute(44, 16, 1);
    EXPECT_EQ(low.body.width(), 40);
    EXPECT_EQ(low.level, (PixelRect { 39, 0, 44, 16 }));
}

TEST(BatterySymbol, WarnsOnceWhenTheChargeFallsToSixPercentWithoutCharging)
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
