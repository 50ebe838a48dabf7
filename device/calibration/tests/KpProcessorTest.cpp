/*
 * Drives the processor with known signals and checks the result after chosen numbers of blocks. A
 * continuous sine tests the values, the frequency and the moments at which settling and measuring
 * end; constant blocks test the limits of the frequency and the fade-in. The last test looks only
 * at which filters the chain holds after each init.
 */
#include "device/calibration/KpProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "signal/auxiliary/IirBiquadFilter.h"
#include "signal/filter/tests/FilterTestSupport.h"

namespace {

// A 100 Hz sine has 327.68 samples per period at this rate, so a block holds 12.5 periods.
constexpr double rate = 32768.0;
constexpr int32_t block = 4096;

CalibProcedureConfig::Proc procOf(int32_t settling, uint32_t measLen, uint32_t measCnt)
{
    CalibProcedureConfig::Proc proc;
    proc.settlingLen = settling;
    proc.measLen = measLen;
    proc.measCnt = measCnt;
    return proc;
}

// Feeds blocks of a sine of amplitude 2 (RMS 1.414) at 100 Hz.
void feed(KpProcessor& processor, int blocks, int& position)
{
    // The caller keeps the position across calls, so the sine goes on without a jump in phase that
    // would add a false crossing or disturb the RMS.
    for (int b = 0; b < blocks; ++b, ++position) {
        const auto x = filter_test::sine(block, 100.0, rate, 2.0, static_cast<size_t>(position) * block);
        processor.processBlock(x.data(), block);
    }
}

} // namespace

TEST(KpProcessor, SettlesThenMeasuresRmsAndFrequency)
{
    KpProcessor processor;
    // Two blocks of settling and three measurements of two blocks each make eight blocks in all,
    // which are fed below as 1 + 1 + 6.
    processor.init(procOf(2 * block, 2 * block, 3), {}, rate, 0.5, 0, 1.0, 1.0);
    int position = 0;
    feed(processor, 1, position);
    // Settling: a result with the samples so far and no values.
    EXPECT_TRUE(processor.result().values.empty());
    EXPECT_EQ(processor.result().samples.size(), size_t(block));
    feed(processor, 1, position);
    EXPECT_EQ(processor.result().samples.size(), size_t(2 * block));

    feed(processor, 6, position);
    const KpResult& result = processor.result();
    ASSERT_EQ(result.values.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The sine's RMS is 2 / sqrt(2) = 1.414, and the output factor of 0.5 halves it to 0.707.
        EXPECT_NEAR(result.values[i], std::sqrt(2.0) * 0.5, 1e-3);
        EXPECT_NEAR(result.frequencies[i], 100.0, 0.5);
    }
    EXPECT_EQ(result.samples.size(), size_t(2 * block));
    // Complete: further blocks change nothing.
    const uint32_t stamp = result.stamp;
    feed(processor, 4, position);
    // An equal stamp shows that the result was not touched at all, which equal values alone would
    // not prove.
    EXPECT_EQ(processor.result().stamp, stamp);
    EXPECT_EQ(processor.result().values.size(), 3u);
}

TEST(KpProcessor, MeasurementCountsAndLengths)
{
    int position = 0;
    KpProcessor none;
    // Zero values already equal a count of zero, so the processor returns before it measures.
    none.init(procOf(0, block, 0), {}, rate, 1.0, 0, 1.0, 1.0);
    feed(none, 4, position);
    EXPECT_TRUE(none.result().values.empty()) << "measCnt 0 is complete from the start";

    KpProcessor continuous;
    // With a count of 1 each block finishes a measurement that replaces the last, so the number of
    // values stays at one.
    continuous.init(procOf(0, block, 1), {}, rate, 1.0, 0, 1.0, 1.0);
    for (int b = 0; b < 5; ++b) {
        feed(continuous, 1, position);
        EXPECT_EQ(continuous.result().values.size(), 1u);
    }
    // Blocks longer than measLen: the measurement takes the whole blocks.
    KpProcessor whole;
    // The length is tested only after a whole block is added, so 100 wanted samples become 4096.
    whole.init(procOf(0, 100, 2), {}, rate, 1.0, 0, 1.0, 1.0);
    feed(whole, 1, position);
    EXPECT_EQ(whole.result().samples.size(), size_t(block));

    // Fewer than two crossings: the frequency is the previous estimate, 0 at first.
    KpProcessor flat;
    flat.init(procOf(0, block, 2), {}, rate, 1.0, 0, 1.0, 1.0);
    const std::vector<double> zeros(block, 0.0);
    flat.processBlock(zeros.data(), block);
    ASSERT_EQ(flat.result().frequencies.size(), 1u);
    EXPECT_EQ(flat.result().frequencies[0], 0.0);

    // The half fade-in of an odd settling length is truncated.
    KpProcessor faded;
    CalibProcedureConfig::Proc proc = procOf(5, block, 1);
    // Mode 2 fades over half the settling length, and 5 / 2 gives 2 samples.
    proc.useSettlingHann = 2;
    faded.init(proc, {}, rate, 1.0, 0, 1.0, 1.0);
    const std::vector<double> ones(4, 1.0);
    // Four samples are fewer than the settling length of 5, so the result shows them as settling
    // samples, faded but not measured.
    faded.processBlock(ones.data(), 4);
    const auto& s = faded.result().samples;
    ASSERT_EQ(s.size(), 4u);
    // The two faded samples are 0 and 0.5 * (1 + 0.5) = 0.75; from the third on the input passes
    // unchanged.
    EXPECT_EQ(s[0], 0.0);
    EXPECT_NEAR(s[1], 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi / 3.0)), 1e-12); // n 2, window length 4
    EXPECT_EQ(s[2], 1.0);
}

TEST(KpProcessor, FilterChainBuildsWhatTheSettingsAsk)
{
    // The folder is set before init, because the filters are built there.
    IirBiquadFilter::setCoefficientFolder(filter_test::coefficientFolder());
    KpProcessor processor;
    CalibProcedureConfig::Filters filters;
    // The order of 1 is the only request here, as the filter settings are all at their defaults.
    processor.init(procOf(0, block, 1), filters, rate, 1.0, 1, 1.0, 1.0);
    // An integration without a high-pass frequency builds one at 1 Hz.
    ASSERT_NE(processor.chain().highPass(), nullptr);
    EXPECT_TRUE(processor.chain().highPass()->ready());
    EXPECT_EQ(processor.chain().highPass()->order(), 1);
    EXPECT_EQ(processor.chain().lowPass(), nullptr);

    filters.useDcCanceler = true;
    filters.useFir = true;
    filters.lp = 1000.0;
    filters.useEnvelope = true;
    // The same processor is set up again with order 0, so the high-pass built before has to go
    // while the four other filters appear.
    processor.init(procOf(0, block, 1), filters, rate, 1.0, 0, 1.0, 1.0);
    EXPECT_TRUE(processor.chain().hasDcCanceler());
    EXPECT_TRUE(processor.chain().hasFir());
    EXPECT_EQ(processor.chain().highPass(), nullptr);
    ASSERT_NE(processor.chain().lowPass(), nullptr);
    EXPECT_TRUE(processor.chain().lowPass()->ready());
    EXPECT_TRUE(processor.chain().hasFollower());
}
