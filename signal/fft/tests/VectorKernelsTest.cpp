#include "signal/fft/VectorKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The fused passes give exactly what the plain loops give: the same scaled values and the largest
// of them (or of their magnitudes), wherever it lies: in any vector lane, in the tail, or first.
TEST(VectorKernelsTest, ScaledWithLargestMatchesPlainLoops)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-3.0, 2.0);
    const double factor = 1.4142135623730951;
    for (int n : { 1, 3, 7, 8, 9, 15, 16, 17, 400, 1023, 1024 }) {
        for (int largestAt : { 0, n / 2, n - 1 }) {
            std::vector<double> in(n);
            std::generate(in.begin(), in.end(), [&] { return value(random); });
            in[largestAt] = -7.5; // the largest magnitude, on the negative side
            in[(largestAt + 1) % n] = 4.5; // the largest value, unless it is the same place
            SCOPED_TRACE(testing::Message() << n << " values, largest at " << largestAt);

            std::vector<double> expected(n);
            std::transform(in.begin(), in.end(), expected.begin(), [&](double v) { return v * factor; });
            const double maximum = *std::max_element(expected.begin(), expected.end());
            double peak = 0.0;
            for (double v : expected) {
                peak = std::max(peak, std::abs(v));
            }

            std::vector<double> out(n);
            EXPECT_EQ(VectorKernels::scaledWithMaximum(in.data(), out.data(), n, factor), maximum);
            EXPECT_EQ(out, expected);
            std::fill(out.begin(), out.end(), 0.0);
            EXPECT_EQ(VectorKernels::scaledWithPeak(in.data(), out.data(), n, factor), peak);
            EXPECT_EQ(out, expected);
            // In place, as the zoom spectrum scales its amplitudes.
            std::vector<double> inPlace = in;
            EXPECT_EQ(VectorKernels::scaledWithMaximum(inPlace.data(), inPlace.data(), n, factor), maximum);
            EXPECT_EQ(inPlace, expected);
        }
    }
    EXPECT_EQ(VectorKernels::scaledWithPeak(nullptr, nullptr, 0, factor), 0.0);
}

} // namespace
