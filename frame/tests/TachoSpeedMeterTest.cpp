#include "frame/TachoSpeedMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

// Feeds samples without a pulse, then one with a pulse; returns whether the pulse gave a value.
bool pulseAfter(TachoSpeedMeter& meter, int samples)
{
    bool newValue = false;
    for (int i = 1; i < samples; ++i) {
        meter.addSample(false, newValue);
    }
    meter.addSample(true, newValue);
    return newValue;
}

class TachoSpeedMeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 10000 samples/s, one pulse per revolution, 1 revolution/s at least, glitch ratio 3, limit 5.
        meter.init(10000.0, 1.0, 1.0, 3, 5);
        EXPECT_FALSE(pulseAfter(meter, 1)) << "the first pulse only starts the meter";
        EXPECT_TRUE(meter.started());
        EXPECT_TRUE(pulseAfter(meter, 100));
    }

    TachoSpeedMeter meter;
};

} // namespace

TEST_F(TachoSpeedMeterTest, RegularPulses)
{
    EXPECT_DOUBLE_EQ(meter.lastPulseFrequency(), 100.0);
    EXPECT_DOUBLE_EQ(meter.speed(), 100.0);
    EXPECT_EQ(meter.lastPeriod(), 100);

    EXPECT_TRUE(pulseAfter(meter, 50));
    EXPECT_DOUBLE_EQ(meter.newestPulseFrequency(), 200.0);
    EXPECT_DOUBLE_EQ(meter.speed(), 150.0) << "the mean of the last two pulse frequencies";

    TachoSpeedMeter twoPulses;
    twoPulses.init(10000.0, 2.0, 1.0, 3, 5);
    pulseAfter(twoPulses, 1);
    pulseAfter(twoPulses, 100);
    EXPECT_DOUBLE_EQ(twoPulses.speed(), 50.0);
}

TEST_F(TachoSpeedMeterTest, GlitchesAreMeasuredFromTheLastGlitch)
{
    meter.clearChanged();
    EXPECT_FALSE(pulseAfter(meter, 30)) << "30 * 3 < 100";
    EXPECT_TRUE(meter.changed());
    EXPECT_FALSE(pulseAfter(meter, 10)) << "10 * 3 < 100";
    EXPECT_TRUE(pulseAfter(meter, 40)) << "40 * 3 >= 100";
    EXPECT_DOUBLE_EQ(meter.newestPulseFrequency(), 10000.0 / 80.0);

    TachoSpeedMeter clean;
    clean.init(10000.0, 1.0, 1.0, 3, 5);
    pulseAfter(clean, 1);
    pulseAfter(clean, 100);
    EXPECT_TRUE(pulseAfter(clean, 40));
}

TEST_F(TachoSpeedMeterTest, GlitchLimitStopsTheMeter)
{
    for (int glitch = 1; glitch <= 4; ++glitch) {
        EXPECT_FALSE(pulseAfter(meter, 1));
        EXPECT_TRUE(meter.started()) << glitch;
    }
    EXPECT_FALSE(pulseAfter(meter, 1));
    EXPECT_FALSE(meter.started()) << "the fifth glitch in a row";
    EXPECT_EQ(meter.speed(), 0.0);

    EXPECT_FALSE(pulseAfter(meter, 1)) << "the next pulse only starts it";
    EXPECT_TRUE(meter.started());
    EXPECT_TRUE(pulseAfter(meter, 200));
    EXPECT_DOUBLE_EQ(meter.speed(), 50.0) << "a fresh start, not averaged with the frequency before";
}

TEST_F(TachoSpeedMeterTest, TimeoutStopsAndReportsOnEverySample)
{
    bool newValue = true;
    for (int i = 1; i <= 10000; ++i) {
        ASSERT_FALSE(meter.addSample(false, newValue)) << i;
    }
    EXPECT_FALSE(newValue);
    EXPECT_TRUE(meter.addSample(false, newValue)) << "sample 10001";
    EXPECT_FALSE(meter.started());
    EXPECT_EQ(meter.speed(), 0.0);
    EXPECT_TRUE(meter.addSample(false, newValue));

    // The old pulse frequency survives: the first pulse after the restart is averaged with it.
    pulseAfter(meter, 1);
    EXPECT_TRUE(pulseAfter(meter, 50));
    EXPECT_DOUBLE_EQ(meter.speed(), 150.0);
}

TEST_F(TachoSpeedMeterTest, DecayFollowsTheGrowingPause)
{
    bool newValue = false;
    for (int i = 0; i < 100; ++i) {
        meter.addSample(false, newValue);
        meter.decay();
    }
    EXPECT_DOUBLE_EQ(meter.speed(), 100.0) << "no decay within the last period";
    for (int i = 0; i < 150; ++i) {
        meter.addSample(false, newValue);
        meter.decay();
    }
    EXPECT_DOUBLE_EQ(meter.speed(), 40.0);
    EXPECT_DOUBLE_EQ(meter.lastPulseFrequency(), 40.0);
}

TEST(TachoSpeedMeter, NoMinimumSpeedNeverTimesOut)
{
    TachoSpeedMeter meter;
    meter.init(10000.0, 1.0, 0.0, 3, 5);
    EXPECT_GT(meter.timeout(), 1000000000);
}

namespace {

struct MeterSettings {
    double sampleRate;
    double pulsesPerRevolution;
    double minimumSpeed;
    int glitchRatio;
};

// Feeds the levels to one meter in blocks of the lengths that blockLength gives for each start,
// and to another sample by sample: both give the same flags and speeds on every sample.
template <typename BlockLength>
void expectBlocksAsSampleBySample(
    const std::vector<uint8_t>& levels, const MeterSettings& settings, BlockLength blockLength)
{
    TachoSpeedMeter single;
    TachoSpeedMeter block;
    for (TachoSpeedMeter* meter : { &single, &block }) {
        meter->init(settings.sampleRate, settings.pulsesPerRevolution, settings.minimumSpeed, settings.glitchRatio, 5);
    }
    std::vector<uint8_t> newValues(levels.size(), 9);
    std::vector<double> speeds(levels.size(), -1.0);
    for (size_t start = 0; start < levels.size();) {
        const size_t length = std::min<size_t>(blockLength(start), levels.size() - start);
        block.addSamples(
            levels.data() + start, static_cast<uint32_t>(length), newValues.data() + start, speeds.data() + start);
        for (size_t i = start; i < start + length; ++i) {
            bool newValue = false;
            single.addSample(levels[i] != 0, newValue);
            ASSERT_EQ(newValues[i], newValue ? 1 : 0) << "sample " << i;
            ASSERT_EQ(speeds[i], single.speedFrequency() / settings.pulsesPerRevolution) << "sample " << i;
        }
        start += length;
        single.decay();
        block.decay();
        ASSERT_EQ(block.changed(), single.changed());
        ASSERT_EQ(block.started(), single.started());
        ASSERT_EQ(block.speed(), single.speed());
        single.clearChanged();
        block.clearChanged();
    }
}

} // namespace

// A block fed at once gives, sample by sample, what feeding each sample gives: over regular
// pulses, glitches, bursts that stop the meter, pauses past the timeout, stretches of random
// levels (a dense tacho) and blocks that end inside all of them.
TEST(TachoSpeedMeter, BlockOfSamplesAsSampleBySample)
{
    std::mt19937 random(5);
    std::vector<uint8_t> levels(40000);
    for (size_t i = 0; i < levels.size();) {
        const uint32_t kind = random() % 10;
        const uint32_t gap = kind < 6 ? 90 + random() % 20 : kind < 9 ? 1 + random() % 30 : 10500 + random() % 500;
        i += gap;
        if (i < levels.size()) {
            levels[i] = static_cast<uint8_t>(1 + random() % 3);
        }
    }
    for (int stretch = 0; stretch < 12; ++stretch) {
        const size_t start = random() % (levels.size() - 500);
        const size_t end = start + 50 + random() % 450;
        for (size_t i = start; i < end; ++i) {
            levels[i] = static_cast<uint8_t>(random() % 2);
        }
    }
    // One pulse per revolution divides nothing. The decoder's glitch ratio of 8 lets pulses up to
    // eight samples apart run without a check, and pauses longer than that within a dense stretch.
    for (const auto& [pulsesPerRevolution, glitchRatio] :
        { std::pair { 2.0, 3 }, { 1.0, 3 }, { 1.0, 8 }, { 2.0, 8 } }) {
        SCOPED_TRACE(
            testing::Message() << pulsesPerRevolution << " pulses per revolution, glitch ratio " << glitchRatio);
        expectBlocksAsSampleBySample(levels, { 10000.0, pulsesPerRevolution, 1.0, glitchRatio },
            [&random](size_t) { return 1 + random() % 3000; }); // times out after 10000 / ppr samples
    }
}

// A dense tacho, a pulse or none on every sample with pauses here and there, split into two blocks
// at every sample of its first 300: the stretches are taken by words of 64 samples and chunks of
// four words, and a block may end anywhere in them. The frequencies of counts up to 15 come from
// vectors, as far as the glitch ratio and the timeout (10 samples in the last) let them.
TEST(TachoSpeedMeter, DenseTachoSplitAtEverySample)
{
    std::mt19937 random(7);
    std::vector<uint8_t> levels(1200);
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i] = static_cast<uint8_t>(random() % 2);
        if (random() % 25 == 0) {
            i += random() % 40; // a pause
        }
    }
    const MeterSettings settings[] = {
        { 10000.0, 1.0, 1.0, 8 },
        { 10000.0, 2.0, 1.0, 16 },
        { 10000.0, 1.0, 1.0, 32 },
        { 100.0, 1.0, 10.0, 16 },
    };
    for (const MeterSettings& meter : settings) {
        for (size_t split = 0; split <= 300; ++split) {
            SCOPED_TRACE(testing::Message() << "glitch ratio " << meter.glitchRatio << ", timeout after "
                                            << meter.sampleRate / meter.minimumSpeed << ", split at " << split);
            expectBlocksAsSampleBySample(
                levels, meter, [split](size_t start) { return start == 0 && split > 0 ? split : size_t { 100000 }; });
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}
