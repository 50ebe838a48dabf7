/*
 * Checks the window parameters in two roles: as a 20-byte stored block and as a source of sample
 * weights. The weight tests give shift and length in milliseconds, a sample period in seconds and
 * an offset in samples, then compare the filled array with values worked out by hand. The last
 * test covers the conversion and decay helpers on their own.
 */
#include "core/measure/WindowParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/util/IntegerPower.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

WindowParam window(uint32_t type, float shift, float length)
{
    WindowParam param;
    param.type = type;
    param.shift = shift;
    param.length = length;
    return param;
}

// The array starts at -1.0, which is no valid weight, so a sample that `fill` leaves out is
// noticed.
std::vector<double> weightsOf(const WindowParam& param, int n, double samplePeriod, int offset)
{
    std::vector<double> weights(n, -1.0);
    param.fill(weights.data(), n, samplePeriod, offset);
    return weights;
}

// Indices where the weight is 1.0, as a first..last range (-1, -1 for none).
std::pair<int, int> onesRange(const std::vector<double>& weights)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
        if (weights[i] == 1.0) {
            first = first < 0 ? i : first;
            last = i;
        } else {
            EXPECT_EQ(weights[i], 0.0) << "weight " << i;
        }
    }
    return { first, last };
}

} // namespace

TEST(WindowParam, BlockLayout)
{
    WindowParam param = window(WindowExponential, 12.5f, 250.0f);
    param.reserved = 9;
    std::vector<uint8_t> expected = GoldenBytes().u32(20).u32(3).u32(9).f32(12.5f).f32(250.0f);
    EXPECT_EQ(writtenBytes(param), expected);

    WindowParam read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_EQ(read, param);
    EXPECT_EQ(read.reserved, 9u);

    // The 8-byte block stops after the type. `read` still holds 12.5 and 250 from above, so
    // getting 0 and 100 shows that missing fields are reset to defaults.
    int64_t position = 0;
    ASSERT_TRUE(readFromBytes(read, GoldenBytes().u32(8).u32(2), &position));
    EXPECT_EQ(read, window(WindowTransient, 0.0f, 100.0f));
    EXPECT_EQ(position, 8);

    ASSERT_TRUE(readFromBytes(read, GoldenBytes().append(expected).u32(1).u32(2), &position));
    EXPECT_EQ(position, 20);

    std::vector<uint8_t> longer = GoldenBytes().u32(28).u32(1).u32(0).f32(1.0f).f32(2.0f).u32(5).u32(6);
    ASSERT_TRUE(readFromBytes(read, longer, &position));
    EXPECT_EQ(read, window(WindowRectangular, 1.0f, 2.0f));
    EXPECT_EQ(position, 28);

    // Announces 20 bytes while the buffer holds 12. This is a failure, unlike a block whose own
    // size says that it is short.
    EXPECT_FALSE(readFromBytes(read, GoldenBytes().u32(20).u32(1).u32(0)));
}

TEST(WindowParam, ComparisonAndAccessors)
{
    WindowParam a = window(WindowTransient, 1.0f, 2.0f);
    WindowParam b = a;
    // The reserved word is carried through the file but does not count in the comparison.
    b.reserved = 77;
    EXPECT_EQ(a, b);
    b.length = 3.0f;
    EXPECT_FALSE(a == b);

    // The pointers lead to the object's own fields. They are null for windows that do not use the
    // value, such as the Hanning shift or the rectangular length.
    EXPECT_EQ(a.shiftPtr(), &a.shift);
    EXPECT_EQ(a.lengthPtr(), &a.length);
    WindowParam exponential = window(WindowExponential, 0, 1);
    EXPECT_NE(exponential.shiftPtr(), nullptr);
    WindowParam hanning;
    EXPECT_EQ(hanning.shiftPtr(), nullptr);
    EXPECT_EQ(window(WindowRectangular, 0, 1).lengthPtr(), nullptr);

    EXPECT_EQ(hanning.noiseBandwidth(), 1.5);
    EXPECT_EQ(a.noiseBandwidth(), 1.0);
    EXPECT_EQ(window(WindowRectangular, 0, 1).noiseBandwidth(), 1.0);
}

TEST(WindowParam, HanningAndRectangularWeights)
{
    std::vector<double> hann = weightsOf(WindowParam(), 5, 0.001, 0);
    // The weights follow 1 - cos(2 * pi * i / (n - 1)) and so peak at 2, not 1. One sample would
    // make the divisor 0 and is expected to give 1.0.
    const double expected[] = { 0, 1, 2, 1, 0 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(hann[i], expected[i], 1e-15) << i;
    }
    EXPECT_EQ(weightsOf(WindowParam(), 1, 0.001, 0), std::vector<double>({ 1.0 }));
    // Types the window does not know are weighted as Hanning.
    std::vector<double> unknown = weightsOf(window(7, 0, 0), 5, 0.001, 0);
    EXPECT_NEAR(unknown[2], 2.0, 1e-15);

    EXPECT_EQ(weightsOf(window(WindowRectangular, 5, 5), 4, 0.001, 3), std::vector<double>(4, 1.0));
}

TEST(WindowParam, TransientWeights)
{
    struct Case {
        float shift;
        float length;
        double samplePeriod;
        int offset;
        std::pair<int, int> ones;
    };
    // The first one is at shift / period + offset and the last one a length later, inclusive: 10
    // ms and 20 ms at 0.001 s with offset 5 give 15 to 35. Shift and length are cut to whole
    // samples separately, so 10.9 and 20.9 end at 30, not 31. Ranges are clipped to the 64
    // samples, and 1e30 must not wrap round into them.
    const Case cases[] = {
        { 10, 20, 0.001, 0, { 10, 30 } },
        { 10, 20, 0.001, 5, { 15, 35 } },
        { 10, 20, 0.0005, 0, { 20, 60 } },
        { 10.9f, 20.9f, 0.001, 0, { 10, 30 } },
        { 0, 0, 0.001, 0, { 0, 0 } },
        { 0, 5, 0.001, -3, { 0, 2 } },
        { 50, 20, 0.001, 0, { 50, 63 } },
        { 100, 20, 0.001, 0, { -1, -1 } },
        { 1e30f, 1e30f, 0.001, 0, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift << " ms + " << c.length << " ms, offset " << c.offset);
        EXPECT_EQ(
            onesRange(weightsOf(window(WindowTransient, c.shift, c.length), 64, c.samplePeriod, c.offset)), c.ones);
    }
}

TEST(WindowParam, ExponentialWeights)
{
    // Two samples of decay: f = sqrt(0.05), starting one sample in.
    const double f = std::sqrt(0.05);
    std::vector<double> w = weightsOf(window(WindowExponential, 1, 2), 5, 0.001, 0);
    const double expected[] = { 0, 1, f, 0.05, 0.05 * f };
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(w[i], expected[i], 1e-15) << i;
    }

    // After the length the weight is 0.05 and it keeps falling.
    w = weightsOf(window(WindowExponential, 20, 100), 300, 0.001, 0);
    // The start is sample 20 and the length 100 samples, so 0.05 is reached at 120.
    EXPECT_EQ(w[19], 0.0);
    EXPECT_EQ(w[20], 1.0);
    EXPECT_NEAR(w[120], 0.05, 1e-12);
    EXPECT_LT(w[121], w[120]);

    // A start before the record begins part-way down the decay.
    w = weightsOf(window(WindowExponential, 0, 2), 3, 0.001, -3);
    EXPECT_NEAR(w[0], f * f * f, 1e-15);
    EXPECT_NEAR(w[1], f * f * f * f, 1e-15);

    // A length below one sample decays within one sample.
    w = weightsOf(window(WindowExponential, 0, 0), 3, 0.001, 0);
    EXPECT_NEAR(w[1], 0.05, 1e-15);

    // The weights never fall to zero after the start.
    w = weightsOf(window(WindowExponential, 0, 1), 2000, 0.001, 0);
    // 0.05 to the power 1999 is far below the smallest double, so the fill has to keep the tail
    // above zero itself.
    EXPECT_GT(w.back(), 0.0);
}

TEST(WindowParam, SampleHelpers)
{
    EXPECT_DOUBLE_EQ(decayFactor(1), 0.05);
    // Lengths below one sample count as one, which avoids a root of order zero.
    EXPECT_DOUBLE_EQ(decayFactor(0), 0.05);
    EXPECT_DOUBLE_EQ(decayFactor(-4), 0.05);
    EXPECT_NEAR(powInt(decayFactor(100), 100), 0.05, 1e-15);

    EXPECT_DOUBLE_EQ(samplesToMs(5, 0.001, 3), 2.0);
    EXPECT_DOUBLE_EQ(samplesToMs(0, 0.0005, 4), -2.0);
    EXPECT_EQ(msToSamples(2.5, 0.001, 3), 5);
    // Milliseconds are cut toward zero before the offset is added: -2.5 becomes -2, and -2 + 3 =
    // 1. Rounding down would give 0.
    EXPECT_EQ(msToSamples(-2.5, 0.001, 3), 1);
    EXPECT_EQ(msToSamples(10, 0.0005, 0), 20);

}
