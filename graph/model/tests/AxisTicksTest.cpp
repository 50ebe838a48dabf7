/*
 * The tests lay labels over a pixel span and read back their texts, label positions and tick
 * pixels. Fixed character widths let the expected pixels be worked out by hand. The labels stand
 * in the order they were made, not from left to right, because those at the ends of a span can be
 * held back until last; a test that cares only about the set sorts or searches it. The step
 * choices for elapsed time and dates are also called directly, with a slot count and a range but
 * no pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "graph/model/AxisTicks.h"
#include "graph/model/GraphAxis.h"
#include "graph/model/testing/FixedTextMeasure.h"

namespace {

// Keeps the stored order, so comparing the result with a list checks the order as well.
std::vector<std::wstring> texts(const AxisTicks& ticks)
{
    std::vector<std::wstring> out;
    for (const TickLabel& l : ticks.labels()) {
        out.push_back(l.text);
    }
    return out;
}

} // namespace

// 500 pixels, "88888" 40 wide: 12 slots, step 10/12 rounds to 1, labels 50 pixels apart. The end
// labels stick out, are held back, and come last, moved inside the span.
TEST(AxisTicksTest, HorizontalLinearLayout)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    ticks.layoutLinear(measure, 0, 500, 0, 10, StepRule::Plain);
    // "1" is 8 wide and centred on its tick at 50, so it starts at 46. "10" is 16 wide and would
    // run from 492 to 508; it moves back to 484 to end at 500. "0" would start at -4 and moves to
    // 0.
    const std::vector<TickLabel> expected = {
        { L"1", 46, 50, false },
        { L"2", 96, 100, false },
        { L"3", 146, 150, false },
        { L"4", 196, 200, false },
        { L"5", 246, 250, false },
        { L"6", 296, 300, false },
        { L"7", 346, 350, false },
        { L"8", 396, 400, false },
        { L"9", 446, 450, false },
        { L"0", 0, 0, true },
        { L"10", 484, 500, false },
    };
    EXPECT_EQ(ticks.labels(), expected);
}

TEST(AxisTicksTest, HorizontalAxisAddsNoEndLabelsOfItsOwn)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    // Both ends lie between multiples of the step 1, so the labels run from 1 to 9 and nothing
    // marks 0.5 or 9.5.
    ticks.layoutLinear(measure, 0, 500, 0.5, 9.5, StepRule::Plain);
    EXPECT_EQ(texts(ticks), (std::vector<std::wstring> { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9" }));
}

TEST(AxisTicksTest, VerticalLayoutKeepsEveryLabelInsideTheSpan)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    // The span runs from pixel 300 to 0, so values grow upwards on the screen. All the labels
    // share the decimals of the step 0.1, which is why the ends read "0.0" and "1.0".
    ticks.layoutLinear(measure, 300, 0, 0, 1, StepRule::Plain);
    auto t = texts(ticks);
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (std::vector<std::wstring> { L"0.0", L"0.1", L"0.2", L"0.3", L"0.4", L"0.5", L"0.6", L"0.7", L"0.8", L"0.9", L"1.0" }));
    for (const TickLabel& l : ticks.labels()) {
        EXPECT_GE(l.labelPosition, 0) << l.text;
        // The position is the label's top edge and 16 is the default line height of the measure,
        // so this tests the bottom edge.
        EXPECT_LE(l.labelPosition + 16, 300) << l.text;
    }
}

TEST(AxisTicksTest, StepRulesAndFormats)
{
    FixedTextMeasure measure;
    struct Case {
        StepRule rule;
        double low, high;
        std::vector<std::wstring> labels; // the walk up from 0 first, the held-back end labels last
    };
    // The decibel range lies below 0, so its walk goes down. In the last row the eight characters
    // of "2.00e+09" are 64 wide and would start at 736 once moved inside, only 4 pixels after
    // "1.75e+09", centred on 700, ends at 732.
    const Case cases[] = {
        { StepRule::Phase, 0, 360, { L"45", L"90", L"135", L"180", L"225", L"270", L"315", L"0", L"360" } },
        { StepRule::Decibel, -100, 0, { L"-20", L"-40", L"-60", L"-80", L"-100", L"0" } },
        { StepRule::Plain, 0, 0.0001, { L"10e-06", L"20e-06", L"30e-06", L"40e-06", L"50e-06", L"60e-06", L"70e-06",
                                           L"80e-06", L"90e-06", L"0" } }, // 10 steps add up to just above the top

        { StepRule::Plain, 0, 2e9, { L"0.25e+09", L"0.50e+09", L"0.75e+09", L"1.00e+09", L"1.25e+09", L"1.50e+09",
                                       L"1.75e+09", L"0" } }, // the top label, moved inside, meets 1.75e+09

    };
    for (const Case& c : cases) {
        AxisTicks ticks;
        ticks.layoutLinear(measure, 0, 800, c.low, c.high, c.rule);
        EXPECT_EQ(texts(ticks), c.labels) << c.high;
    }
}

TEST(AxisTicksTest, SparseEdgeLabelsAndReversedRanges)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    // With only 60 pixels of height this setting gives the two ends a label beside the 0 in the
    // middle, at pixel 70.
    ticks.edgeLabelsWhenSparse = true;
    ticks.layoutLinear(measure, 100, 40, -3, 3, StepRule::Plain);
    EXPECT_EQ(texts(ticks), (std::vector<std::wstring> { L"-3", L"0", L"3" }));
    EXPECT_EQ(ticks.labels()[1].tickPixel, 70);
    // A range with low above high, or a span of no pixels, gives no labels. The same object is
    // used again, so this also shows that a layout drops the labels of the one before.
    ticks.layoutLinear(measure, 0, 500, 5, 1, StepRule::Plain);
    EXPECT_EQ(ticks.count(), 0u);
    ticks.layoutLinear(measure, 7, 7, 0, 1, StepRule::Plain);
    EXPECT_EQ(ticks.count(), 0u);
}

TEST(AxisTicksTest, LogLayoutUsesOneTwoFive)
{
    FixedTextMeasure measure;
    GraphAxis axis;
    axis.setScale(AxisScale::Log);
    axis.setPixelSpan(0, 300);
    axis.setUserRange(1, 1000);
    // The layout works from the scale, pixel span and range set above, so it comes after them.
    axis.layoutTicks(measure);
    auto t = texts(axis.ticks());
    for (const wchar_t* wanted : { L"1", L"2", L"5", L"10", L"20", L"50", L"100", L"200", L"500" }) {
        EXPECT_NE(std::find(t.begin(), t.end(), wanted), t.end()) << wanted;
    }
    GraphAxis wide;
    wide.setScale(AxisScale::Log);
    // Nine decades over 200 pixels leave about 22 each, too few for the labels at 2 and 5, so only
    // powers of ten may remain.
    wide.setPixelSpan(0, 200);
    wide.setUserRange(1e-3, 1e6);
    wide.layoutTicks(measure);
    for (const std::wstring& text : texts(wide.ticks())) {
        EXPECT_TRUE(text.find(L'2') == std::wstring::npos && text.find(L'5') == std::wstring::npos) << text;
    }
}

TEST(AxisTicksTest, OrderLabels)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    // An order takes 100 pixels, which puts the extra half order at 50. It is added after the
    // whole orders, and order 0 gets no label.
    ticks.layoutOrders(measure, 0, 400, 0, 4);
    EXPECT_EQ(texts(ticks), (std::vector<std::wstring> { L"1", L"2", L"3", L"4", L"1/2" }));
    EXPECT_EQ(ticks.labels().back().tickPixel, 50);
}

TEST(AxisTicksTest, ElapsedLayoutFallsBackToSecondsBelowAMinute)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    ticks.layoutElapsed(measure, 0, 500, 0, 30);
    EXPECT_TRUE(ticks.usedPlainNumbers());
    // The label at 0 would stick out of the span, so the first one stored is the first step.
    EXPECT_EQ(ticks.labels().front().text, L"2.5");
    ticks.layoutElapsed(measure, 0, 500, 0, 3600);
    EXPECT_FALSE(ticks.usedPlainNumbers());
    EXPECT_GE(ticks.count(), 4u);
    // The range is divided by the slots and taken up to a step: 600 / 12 = 50 seconds gives 60,
    // while 5 / 10 = 0.5 and 36000 / 2 = 18000 are steps already.
    EXPECT_DOUBLE_EQ(AxisTicks::elapsedStep(12, 0, 600), 60);
    EXPECT_DOUBLE_EQ(AxisTicks::elapsedStep(10, 0, 5), 0.5);
    EXPECT_DOUBLE_EQ(AxisTicks::elapsedStep(2, 0, 36000), 18000);
}

// The steps between a week and half a year stand in ascending order, so each is reachable.
TEST(AxisTicksTest, DateSteps)
{
    const FILETIME base = fileTimeFromTicks(0);
    struct Case {
        double perSlot; // seconds
        double step;
        int labelClass;
    };
    const double dayS = 86400;
    const Case cases[] = {
        { 0.003, 0.005, 0 },
        { 7, 10, 1 },
        { 100, 120, 2 },
        { 5000, 7200, 2 },
        { 20 * dayS, 21 * dayS, 4 },
        { 25 * dayS, 31 * dayS, 5 },
        { 40 * dayS, 61 * dayS, 5 },
        { 65 * dayS, 71 * dayS, 4 },
        { 100 * dayS, 15811200, 5 },
        { 400 * dayS, 63072000, 6 },
        { 1e10, 1e10, 6 },
    };
    for (const Case& c : cases) {
        // Ten slots over ten times perSlot make each slot cover exactly perSlot seconds. The step
        // comes back in FILETIME units of 100 ns, hence the factor 1e7. In the last row the slot's
        // own length, 1e10 seconds, serves as the step.
        const AxisTicks::DateStep step = AxisTicks::dateStep(10, 0, 10 * c.perSlot, base);
        EXPECT_EQ(step.step, static_cast<int64_t>(c.step * 1e7)) << c.perSlot;
        EXPECT_EQ(step.labelClass, c.labelClass) << c.perSlot;
    }
    // The start is moved back from 90 to 60 seconds, so labels can begin before the range does.
    const AxisTicks::DateStep rounded = AxisTicks::dateStep(10, 90, 190, base);
    EXPECT_EQ(rounded.start, 60 * 10000000LL);
}

TEST(AxisTicksTest, HorizontalDateLayoutLabelsTheSteps)
{
    FixedTextMeasure measure;
    AxisTicks ticks;
    const FILETIME base = fileTimeFromTicks(130000000000000000LL); // a whole hour
    ticks.layoutDate(measure, 0, 600, 0, 3600, base);
    ASSERT_GE(ticks.count(), 3u);
    for (size_t i = 1; i < ticks.count(); ++i) {
        // Five characters are 40 pixels wide, so starts at least 40 apart keep labels of that
        // length from overlapping. Here the stored order must also run from left to right.
        EXPECT_GT(ticks.labels()[i].labelPosition, ticks.labels()[i - 1].labelPosition + 8 * 5 - 1);
    }
}
