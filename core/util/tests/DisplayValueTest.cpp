/*
 * Checks that a display value returns to its defaults on reset, and that an enum copy accepts just
 * 0 to 3.
 */
#include "core/util/DisplayValue.h"

#include <gtest/gtest.h>

#include "core/util/EnumCopy.h"

TEST(DisplayValue, ResetRestoresTheDefaults)
{
    DisplayValue v;
    v.value = 4.2;
    v.factor = 1000.0;
    v.unit = L"mm/s";
    v.sensorError = true;
    v.overload = true;
    v.reset();
    EXPECT_EQ(v.value, 0.0);
    EXPECT_EQ(v.factor, 1.0);
    EXPECT_EQ(v.unit, L"-");
    EXPECT_FALSE(v.sensorError);
    EXPECT_FALSE(v.overload);
}

TEST(EnumCopy, TakesOnlyZeroToThree)
{
    int out = -1;
    for (uint32_t v = 0; v <= 3; ++v) {
        EXPECT_TRUE(copyEnum0to3(v, out));
        EXPECT_EQ(out, static_cast<int>(v));
    }
    // A rejected value must leave the target as it was, so 2 has to survive both calls.
    out = 2;
    EXPECT_FALSE(copyEnum0to3(4, out));
    EXPECT_FALSE(copyEnum0to3(0xFFFFFFFF, out));
    EXPECT_EQ(out, 2);
}
