/*
 * Checks the page's decisions on plain values, without a window or a device. The tables name each
 * case in the failure text, so a broken rule shows which input it misjudged.
 */
#include "module/bumptest/model/BumpTest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/util/NoValue.h"

namespace {

DisplayValue peakOf(double value, bool overload = false, bool sensorError = false)
{
    DisplayValue peak;
    peak.value = value;
    peak.overload = overload;
    peak.sensorError = sensorError;
    return peak;
}

TEST(BumpTest, OnlyAUsablePeakLeadsToTheSpectrumStage)
{
    struct Case {
        const char* what;
        DisplayValue peak;
        bool problem;
        bool starts;
    };
    // The refused rows each spoil one thing in the accepted first row, so dropping a single
    // condition from the rule fails its own row.
    const Case cases[] = {
        { "a hit", peakOf(0.8), false, true },
        { "a run with a problem", peakOf(0.8), true, false },
        { "overloaded", peakOf(0.8, true), false, false },
        { "sensor error", peakOf(0.8, false, true), false, false },
        { "no hit at all", peakOf(0.0), false, false },
        { "no value", peakOf(kNoValue), false, false },
        { "no value of a float", peakOf(static_cast<double>(kNoValueFloat)), false, false },
        { "not a number", peakOf(std::nan("")), false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bumpTest::spectrumStageMayStart(c.peak, c.problem), c.starts) << c.what;
    }
}

TEST(BumpTest, TriggerLevelIsClampedAndTheClampIsKept)
{
    struct Case {
        int32_t percent;
        int32_t kept;
        double level;
    };
    // With a peak of 2.0, 5 percent is raised to 10 and gives 0.2, while 95 is lowered to 90 and
    // gives 1.8, the same as the bound itself.
    const Case cases[] = { { 5, 10, 0.2 }, { 25, 25, 0.5 }, { 90, 90, 1.8 }, { 95, 90, 1.8 } };
    for (const Case& c : cases) {
        // Made anew for each case, because the clamp writes into the settings.
        BumpTestSettings settings;
        settings.trigLevelPercent = c.percent;
        EXPECT_DOUBLE_EQ(bumpTest::armTriggerLevel(settings, 2.0), c.level) << c.percent;
        EXPECT_EQ(settings.trigLevelPercent, c.kept);
    }
}

TEST(BumpTest, HitsLeft)
{
    BumpTestSettings settings;
    settings.hits = 4;
    EXPECT_EQ(bumpTest::hitsLeft(settings, 1), 3);
    EXPECT_EQ(bumpTest::hitsLeft(settings, 4), 0);
    // 4 - 6 would be -2; the floor makes it 0.
    EXPECT_EQ(bumpTest::hitsLeft(settings, 6), 0);
}

} // namespace
