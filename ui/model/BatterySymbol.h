#pragma once

#include "ui/model/PixelRect.h"

// The symbol in a window of width x height: the tip at the left, the body to its right, and the
// charge bar filling the body from the right.
struct BatteryGeometry {
    PixelRect tip;
    PixelRect body;
    PixelRect level;

    static BatteryGeometry compute(int width, int height, int percent);
};
