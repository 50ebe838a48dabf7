/*
 * Checks which doubles count as the "no value" marker and which value is stored to set it.
 */
#include "core/util/NoValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NoValue, RecognisesTheMarkerInEveryForm)
{
    struct Case {
        double value;
        bool marker;
    };
    // Recognition is by particular values, not by size: 1e300 lies above the largest float, itself
    // a marker, and is still ordinary. Negative extremes and NaN are ordinary too.
    const Case cases[] = {
        { std::numeric_limits<double>::max(), true },
        { std::numeric_limits<double>::infinity(), true },
        { static_cast<double>(std::numeric_limits<float>::max()), true },
        { 1e300, false },
        { 0.0, false },
        { -std::numeric_limits<double>::max(), false },
        { -std::numeric_limits<double>::infinity(), false },
        { std::nan(""), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNoValue(c.value), c.marker) << c.value;
    }
}

TEST(NoValue, SetStoresTheLargestDouble)
{
    double value = 1.0;
    setNoValue(value);
    EXPECT_EQ(value, std::numeric_limits<double>::max());
    EXPECT_TRUE(isNoValue(value));
}
