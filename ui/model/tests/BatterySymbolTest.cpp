/*
 * Checks the battery symbol's pixel rectangles.
 */
#include "ui/model/BatterySymbol.h"

#include <gtest/gtest.h>

TEST(BatterySymbol, TheBarFillsTheBodyFromTheRight)
{
    const BatteryGeometry full = BatteryGeometry::compute(50, 16, 100);
    EXPECT_EQ(full.tip, (PixelRect { 0, 4, 4, 12 }));
    EXPECT_EQ(full.body, (PixelRect { 4, 0, 50, 16 }));
    EXPECT_EQ(full.level, full.body);
    // The level stays at the right edge and is 5 pixels wide, 39 to 44, although 1 percent of 40
    // is 0.4.
    const BatteryGeometry low = BatteryGeometry::compute(44, 16, 1);
    EXPECT_EQ(low.body.width(), 40);
    EXPECT_EQ(low.level, (PixelRect { 39, 0, 44, 16 }));
}
