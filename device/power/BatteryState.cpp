/*
 * Turns battery readings into a display level and a warning event that fires once: applyReading
 * stores a changed reading and tells the caller whether to redraw or to warn.
 */
#include "device/power/BatteryState.h"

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
    // While the warning is on, further low readings only redraw.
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
