/*
 * Derives the battery rectangles from the window size and the charge, in whole pixels.
 */
#include "ui/model/BatterySymbol.h"

#include <algorithm>

BatteryGeometry BatteryGeometry::compute(int width, int height, int percent)
{
    BatteryGeometry g;
    const int h = height;
    g.tip = { 0, h / 2 - h / 4, h / 4, h / 2 + h / 4 };
    g.body = { h / 4, 0, width, h };
    g.level = g.body;
    // At least 5 pixels stay visible. In a 40 x 20 window the body spans 5 to 40, so 50 percent
    // gives 35 * 50 / 100 = 17 and left = 23.
    g.level.left = g.level.right - std::max(5, g.body.width() * std::max(percent, 0) / 100);
    return g;
}
