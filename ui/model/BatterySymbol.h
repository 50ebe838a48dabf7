#pragma once

#include "ui/model/PixelRect.h"

// What the battery symbol shows. The battery watch fills it from the power status; until that
// exists, the window keeps a state of its own.
struct BatteryState {
    int percent = -1; // -1 before the first reading
    bool charging = false;
    bool lowBattery = false; // the warning blinks
    bool blinkOff = false; // the hidden phase of blinking
    int alertPercent = 30;
    int dangerPercent = 10;

    enum class Level { Good, Alert, Danger };
    Level level() const;
};

// The symbol in a window of width x height: the tip at the left, the body to its right, and the
// charge bar filling the body from the right.
struct BatteryGeometry {
    PixelRect tip;
    PixelRect body;
    PixelRect level;

    static BatteryGeometry compute(int width, int height, int percent);
};
