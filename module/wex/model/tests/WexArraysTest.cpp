/*
 * Checks the arithmetic on plain value arrays, which works in place on a pointer range or a count,
 * and the test that tells whether two parameter sets describe different data.
 */
#include "module/wex/model/WexArrays.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/measure/MeasParams.h"

namespace {

TEST(WexArrays, TurnAndNegate)
{
    std::vector<double> phases{180, 0, -180, 10, -90};
    turnPhases180(phases.data(), phases.data() + phases.size());
    // Turned phases stay above -180 and up to 180: 10 becomes -170, while 180 and -180 both become
    // 0.
    EXPECT_EQ(phases, (std::vector<double>{0, 180, 0, -170, 90}));
    std::vector<double> values{1, -2, 0};
    negateValues(values.data(), values.data() + 2);
    EXPECT_EQ(values, (std::vector<double>{-1, 2, 0}));
}

TEST(WexArrays, AveragesFoldInTheNthResult)
{
    std::vector<double> rms{3, 1};
    const std::vector<double> next{4, 1};
    averageRms(rms.data(), next.data(), 2, 2);
    // The second RMS result folds in as squares: (3 * 3 + 4 * 4) / 2 = 12.5, then the root.
    EXPECT_DOUBLE_EQ(rms[0], std::sqrt(12.5));
    EXPECT_DOUBLE_EQ(rms[1], 1);
    std::vector<double> linear{3, 1, 9};
    averageLinear(linear.data(), next.data(), 2, 4);
    // As the fourth result, 4 weighs a quarter: (3 * 3 + 4) / 4 = 3.25.
    EXPECT_DOUBLE_EQ(linear[0], 3.25);
    EXPECT_DOUBLE_EQ(linear[1], 1);
    EXPECT_EQ(linear[2], 9); // beyond the count
    averageLinear(linear.data(), next.data(), 1, 1);
    EXPECT_EQ(linear[0], 4); // the first result replaces
}

TEST(WexArrays, ParamsDifferByTypeAndLength)
{
    const k6200::MeasParams orders(9);
    EXPECT_FALSE(paramsDiffer(orders, k6200::MeasParams(9)));
    EXPECT_TRUE(paramsDiffer(orders, k6200::MeasParams(10)));
    k6200::MeasParams longer(11);
    const k6200::MeasParams shorter(11);
    // Both sets have type 11, so doubling the line count through this pointer leaves the length as
    // the difference.
    ASSERT_NE(longer.getLineCount(), nullptr);
    *longer.getLineCount() = *shorter.getLineCount() * 2;
    EXPECT_NE(longer.getDataLength(), shorter.getDataLength());
    EXPECT_TRUE(paramsDiffer(longer, shorter));
}

} // namespace
