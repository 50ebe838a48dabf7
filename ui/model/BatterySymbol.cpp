#include "ui/model/BatterySymbol.h"

#include <algorithm>

BatteryState::Level BatteryState::level() const
{
    if (percent > alertPercent) {
        return Level::Good;
    }
    return percent > dangerPercent ? Level::Alert : Level::Danger;
}

BatteryState::Change BatteryState::applyReading(int newPercent, bool newCharging)
{
    newPercent = std::min(newPercent, 100);
    if (newPercent == percent && newCharging == charging) {
        return Change::None;
    }
    percent = newPercent;
    charging = newCharging;
    if (lowBattery) {
        if (percent > lowPercent || charging) {
            lowBattery = false;
            blinkOff = false;
        }
    } else if (percent <= lowPercent && !charging) {
        lowBattery = true;
        return Change::WarningStarted;
    }
    return Change::Redraw;
}

BatteryGeometry BatteryGeometry::compute(int width, int height, int percent)
{
    BatteryGeometry g;
    const int h = height;
    g.tip = { 0, h / 2 - h / 4, h / 4, h / 2 + h / 4 };
    g.body = { h / 4, 0, width, h };
    g.level = g.body;
    g.level.left = g.level.right - std::max(5, g.body.width() * std::max(percent, 0) / 100);
    return g;
}
