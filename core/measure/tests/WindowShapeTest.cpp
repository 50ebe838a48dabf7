/*
 * Checks the raw window fills, which work in sample indices, against short hand-computed arrays.
 */
#include "core/measure/WindowShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void expectWeights(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Stops this helper on a length mismatch, before the loop could index past the shorter array.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "weight " << i;
    }
}

} // namespace

TEST(WindowShape, HandValues)
{
    std::vector<double> w(5);
    WindowShape::fillHann(w.data(), 5);
    expectWeights(w, {0, 1, 2, 1, 0});

    w.assign(4, 0);
    WindowShape::fillHann(w.data(), 4);
    expectWeights(w, {0, 1.5, 1.5, 0});

    w.assign(10, -1);
    // Start 2 and length 3 give four ones, because the end index 2 + 3 = 5 is included.
    WindowShape::fillRectangle(w.data(), 10, 2, 3);
    expectWeights(w, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0});

    w.assign(4, -1);
    WindowShape::fillExponential(w.data(), 4, -2, 0.5);
    expectWeights(w, {0.25, 0.125, 0.0625, 0.03125});

    w.assign(5, -1);
    WindowShape::fillExponential(w.data(), 5, 2, 0.5);
    expectWeights(w, {0, 0, 1, 0.5, 0.25});
}

TEST(WindowShape, ExponentialNeverReachesZero)
{
    std::vector<double> w(3000);
    // Plain halving would underflow to zero after about 1075 steps.
    WindowShape::fillExponential(w.data(), 3000, 0, 0.5);
    EXPECT_GT(w.back(), 0.0);
}
