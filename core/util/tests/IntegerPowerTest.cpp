/*
 * Checks integer powers, including zero and negative exponents.
 */
#include "core/util/IntegerPower.h"

#include <gtest/gtest.h>

#include <limits>

using k6200::powInt;

TEST(IntegerPower, RepeatedSquaringAndReciprocals)
{
    EXPECT_EQ(powInt(2, 10), 1024);
    EXPECT_EQ(powInt(2, -2), 0.25);
    EXPECT_EQ(powInt(5, 0), 1);
    EXPECT_EQ(powInt(-3, 3), -27);
    // The lowest int has no positive counterpart, so this exponent cannot simply be negated as an
    // int.
    EXPECT_EQ(powInt(1, std::numeric_limits<int>::min()), 1);
}
