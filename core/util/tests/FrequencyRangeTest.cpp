/*
 * Checks a table that pairs frequency ranges with sampling rates, and the arithmetic on those
 * rates. A requested maximum frequency is rounded up to a range, while a sampling rate must match
 * an entry exactly. The last tests cover the halvings between two rates and a helper that sets or
 * clears flag bits.
 */
#include "core/util/FrequencyRange.h"

#include <gtest/gtest.h>

#include <limits>

using namespace k6200;

TEST(FrequencyRange, RoundFmaxToRange)
{
    struct Case {
        float request;
        float fmax;
        int32_t rate;
    };
    // The range above 25600 is 90000, so 25601 goes straight there. Requests beyond either end
    // take the nearest range and still succeed, even infinity.
    const Case cases[] = {
        { 1000, 1600, 4096 },
        { 1600, 1600, 4096 },
        { 1600.5f, 3200, 8192 },
        { 25600, 25600, 65536 },
        { 25601, 90000, 196608 },
        { 1e9f, 90000, 196608 },
        { 12.5f, 12.5f, 32 },
        { 0, 12.5f, 32 },
        { -5, 12.5f, 32 },
        { std::numeric_limits<float>::infinity(), 90000, 196608 },
    };
    for (const Case& c : cases) {
        float fmax = -1;
        int32_t rate = -1;
        EXPECT_TRUE(roundFmaxToRange(&c.request, &fmax, &rate)) << c.request;
        EXPECT_EQ(fmax, c.fmax) << c.request;
        EXPECT_EQ(rate, c.rate) << c.request;
        EXPECT_EQ(samplingRateForFmax(c.request), c.rate) << c.request;
    }

    // NaN cannot be ordered against the ranges, so it is refused and both outputs stay as they
    // were. The short form has no result flag and returns 0.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    float fmax = -1;
    int32_t rate = -1;
    EXPECT_FALSE(roundFmaxToRange(&notANumber, &fmax, &rate));
    EXPECT_EQ(fmax, -1);
    EXPECT_EQ(rate, -1);
    EXPECT_EQ(samplingRateForFmax(notANumber), 0);
    EXPECT_FALSE(roundFmaxToRange(nullptr, &fmax, &rate));
    const float request = 100;
    EXPECT_TRUE(roundFmaxToRange(&request, nullptr, nullptr));
}

TEST(FrequencyRange, RatesAndTheirRanges)
{
    for (int i = 0; i < frequencyRangeCount; ++i) {
        const FrequencyRange& range = frequencyRange(i);
        float fmax = 0;
        int32_t rate = 0;
        EXPECT_TRUE(rangeFromSamplingRate(&range.samplingRate, &fmax, &rate));
        EXPECT_EQ(fmax, range.fmax);
        EXPECT_EQ(rate, range.samplingRate);
        // The first twelve rates are 2.56 times their range, such as 12.5 to 32. The last range
        // does not follow this: 90000 would give 230400, not 196608.
        if (i < 12) {
            EXPECT_EQ(range.samplingRate, static_cast<int32_t>(range.fmax * 2.56f));
        }
    }
    // One below a rate in the table, to show that no rounding takes place.
    const int32_t odd = 65535;
    float fmax = -1;
    EXPECT_FALSE(rangeFromSamplingRate(&odd, &fmax, nullptr));
    EXPECT_EQ(fmax, -1);
    EXPECT_FALSE(rangeFromSamplingRate(nullptr, &fmax, nullptr));

    // The integer result cuts 12.5 down to 12.
    EXPECT_EQ(fmaxForSamplingRate(32), 12);
    EXPECT_EQ(fmaxForSamplingRate(65536), 25600);
    EXPECT_EQ(fmaxForSamplingRate(196608), 90000);
    EXPECT_EQ(fmaxForSamplingRate(44100), 0);
}

TEST(FrequencyRange, Decimation)
{
    struct Case {
        int32_t a;
        int32_t b;
        int steps;
        bool can;
    };
    // Steps are halvings: 65536 to 4096 is a factor of 16, so 4, and the reverse is -4. 196608 is
    // three times 65536, which no number of halvings reaches, hence -1. From 4096 to 8192 the -1
    // is a real step upward. 44100 is no rate of the table, so even 0 steps do not permit
    // decimation.
    const Case cases[] = {
        { 65536, 4096, 4, true },
        { 4096, 65536, -4, false },
        { 196608, 65536, -1, false },
        { 65536, 196608, -1, false },
        { 196608, 196608, 0, true },
        { 4096, 8192, -1, false },
        { 32, 32, 0, true },
        { 65536, 32, 11, true },
        { 44100, 32, -1, false },
        { 4096, 44100, -1, false },
        { 44100, 44100, 0, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimationSteps(c.a, c.b), c.steps) << c.a << " -> " << c.b;
        EXPECT_EQ(canDecimate(c.a, c.b), c.can) << c.a << " -> " << c.b;
    }
}

TEST(FrequencyRange, SetFlagBits)
{
    int32_t flags = 0x10;
    // Sets the given bits and keeps the others: 0x10 with 0x5 is 0x15. Clearing 0x11 then leaves
    // 0x4.
    setFlagBits(true, &flags, 0x5);
    EXPECT_EQ(flags, 0x15);
    setFlagBits(false, &flags, 0x11);
    EXPECT_EQ(flags, 0x4);
    setFlagBits(true, nullptr, 1);
}
