#include "core/util/NoValue.h"
#include "core/util/Polar.h"
#include "signal/order/OrderTracker.h"
#include "signal/order/VectorAverager.h"
#include "testing/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

using testing_support::radians;

// Feeds a shaft whose angle (in revolutions) is angle(t): a tacho mark on the first sample at or
// after each whole revolution, the first mark also starting the tracker. Returns the answers
// that were not 0, in order, and stops after `results` new spectra.
struct Shaft {
    double rate;
    std::function<double(double)> angle; // revolutions at time t
    std::function<double(double)> signal; // of the angle in radians

    std::vector<OrderTracker::Answer> run(OrderTracker& tracker, int64_t samples, int results = 1) const
    {
        std::vector<OrderTracker::Answer> answers;
        double previous = -1.0;
        for (int64_t n = 0; n < samples; ++n) {
            const double t = n / rate;
            const double turns = angle(t);
            const bool mark = std::floor(turns) != std::floor(previous);
            previous = turns;
            const OrderTracker::Answer answer = tracker.addSample(signal(2.0 * pi * turns), mark, mark);
            if (answer != OrderTracker::Nothing) {
                answers.push_back(answer);
                if (answer == OrderTracker::NewSpectrum && --results == 0) {
                    return answers;
                }
            }
        }
        return answers;
    }
};

double amplitudeOf(const OrderTracker& tracker, int line)
{
    return magnitude(tracker.lineRe(line), tracker.lineIm(line));
}

double phaseOf(const OrderTracker& tracker, int line)
{
    return phaseDegrees(tracker.lineRe(line), tracker.lineIm(line));
}

} // namespace

TEST(OrderTracker, SizesFromRateRangeAndSpeed)
{
    struct Case {
        double rate;
        double fmax;
        int32_t revolutions;
        double fixedFrequency;
        double minimumSpeed;
        int32_t minimum;
        int32_t maximum;
        int32_t fixedLength;
    };
    const Case cases[] = {
        { 8192, 3200, 8, 0.0, 1.0, 4, 8192, 0 },
        { 65536, 3200, 4, 0.0, 0.01, 27, 655360, 0 }, // limited to 655360 samples
        { 2048, 100, 4, 25.0, 1.0, 27, 84, 82 }, // round(81.92) samples, 2 more at most
        { 1024, 50, 64, 0.0, 0.5, 27, 2048, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        OrderTracker tracker;
        ASSERT_TRUE(tracker.init(c.rate, c.fmax, c.revolutions, 1.0, c.fixedFrequency, c.minimumSpeed));
        EXPECT_EQ(tracker.minimumSamples(), c.minimum);
        EXPECT_EQ(tracker.maximumSamples(), c.maximum);
        EXPECT_EQ(tracker.fixedLength(), c.fixedLength);
    }
}

TEST(OrderTracker, RefusesWhatCannotBeSizedOrWouldBeHuge)
{
    OrderTracker tracker;
    EXPECT_FALSE(tracker.init(65536, 3200, 4, 1.0, 0.0, 0.0)); // no minimum speed
    EXPECT_FALSE(tracker.init(65536, 3200, 4, 1.0, 0.0, -1.0));
    EXPECT_FALSE(tracker.init(0, 3200, 4, 1.0, 0.0, 1.0));
    EXPECT_FALSE(tracker.init(65536, 0, 4, 1.0, 0.0, 1.0));
    EXPECT_FALSE(tracker.init(65536, 3200, 0, 1.0, 0.0, 1.0));
    // 66 revolutions of 655360 samples would need 346 MB.
    EXPECT_FALSE(tracker.init(65536, 3200, 64, 1.0, 0.0, 0.1));
    EXPECT_FALSE(tracker.ready());
    EXPECT_EQ(tracker.addSample(1.0, true, true), OrderTracker::Nothing);
    EXPECT_TRUE(tracker.init(65536, 3200, 64, 1.0, 0.0, 1.0));
    EXPECT_TRUE(tracker.ready());
}

TEST(OrderTracker, OrdersOfAConstantShaft)
{
    // 10 Hz at 8192 samples/s with 8 revolutions: 3200 lines, 8192 points, 1024 samples per
    // revolution; line 8 is order 1, line 16 order 2, line 4 order 0.5.
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(8192, 3200, 8, 1.0, 0.0, 1.0));
    const Shaft shaft { 8192, [](double t) { return 10.0 * t; },
        [](double theta) {
            return 2.0 * std::cos(theta + radians(30)) + 0.5 * std::cos(2.0 * theta - radians(60))
                + 1.0 * std::cos(0.5 * theta + radians(45));
        } };
    const auto answers = shaft.run(tracker, 8192 * 2);
    ASSERT_EQ(answers, std::vector { OrderTracker::NewSpectrum });
    EXPECT_EQ(tracker.lines(), 3200);
    EXPECT_EQ(tracker.fftLength(), 8192);
    EXPECT_EQ(tracker.samplesPerRevolution(), 1024);
    EXPECT_NEAR(tracker.speed(), 10.0, 0.01);
    EXPECT_NEAR(amplitudeOf(tracker, 8), 2.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(amplitudeOf(tracker, 16), 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(amplitudeOf(tracker, 4), 1.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(phaseOf(tracker, 8), 30.0, 0.5);
    EXPECT_NEAR(phaseOf(tracker, 16), -60.0, 0.5);
    // The analysed window starts one revolution after the start: half a turn of order 0.5 later.
    EXPECT_NEAR(phaseOf(tracker, 4), 45.0 - 180.0, 0.5);
    EXPECT_LT(amplitudeOf(tracker, 12), 0.01);
    // Above the highest valid line there is no value.
    EXPECT_TRUE(isNoValue(tracker.lineRe(tracker.highestValidLine() + 1)));
    EXPECT_TRUE(isNoValue(tracker.lineIm(5000)));
}

TEST(OrderTracker, EveryFurtherRevolutionGivesANewSpectrum)
{
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(8192, 3200, 4, 1.0, 0.0, 1.0));
    const Shaft shaft { 8192, [](double t) { return 16.0 * t; }, [](double theta) { return std::cos(theta); } };
    // 6 revolutions make the first result, every revolution after that one more.
    const auto answers = shaft.run(tracker, 512 * 9 + 1, 10);
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_NEAR(phaseOf(tracker, 4), 0.0, 0.5);
}

TEST(OrderTracker, AcceleratingShaftStaysOnItsOrders)
{
    // 10 Hz rising to about 15 Hz within the window: without resampling at equal angles order 1
    // would smear over several lines.
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(8192, 3200, 8, 1.0, 0.0, 1.0));
    const Shaft shaft { 8192, [](double t) { return 10.0 * t + 2.5 * t * t; },
        [](double theta) { return std::cos(theta) + 0.5 * std::sin(3.0 * theta); } };
    ASSERT_EQ(shaft.run(tracker, 8192 * 2), std::vector { OrderTracker::NewSpectrum });
    EXPECT_NEAR(amplitudeOf(tracker, 8), 1.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(amplitudeOf(tracker, 24), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(phaseOf(tracker, 8), 0.0, 1.0);
    EXPECT_NEAR(phaseOf(tracker, 24), -90.0, 1.0);
    EXPECT_LT(amplitudeOf(tracker, 7) + amplitudeOf(tracker, 9), 0.02);
}

TEST(OrderTracker, StrongDecelerationGivesFiniteValues)
{
    // A shaft braked hard inside each revolution: the radicand of the resampling may fall below 0.
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(8192, 3200, 4, 1.0, 0.0, 0.5));
    std::vector<int> lengths { 400, 400, 900, 400, 2000, 400, 400 };
    OrderTracker::Answer last = OrderTracker::Nothing;
    bool first = true;
    for (int length : lengths) {
        for (int i = 0; i < length; ++i) {
            const bool mark = i == 0;
            last = tracker.addSample(std::sin(2.0 * pi * i / length), mark, mark && first);
            first = false;
        }
    }
    ASSERT_EQ(last, OrderTracker::Nothing);
    ASSERT_EQ(tracker.addSample(0.0, true, false), OrderTracker::NewSpectrum);
    for (int line = 0; line <= tracker.highestValidLine(); ++line) {
        ASSERT_TRUE(std::isfinite(tracker.lineRe(line))) << line;
        ASSERT_TRUE(std::isfinite(tracker.lineIm(line))) << line;
    }
}

TEST(OrderTracker, SpeedOutsideTheRange)
{
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(8192, 3200, 8, 1.0, 0.0, 1.0));
    // The first cut after a reset that ends a revolution of 4 samples (the minimum) reports 2.
    EXPECT_EQ(tracker.addSample(0.0, true, true), OrderTracker::Nothing);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tracker.addSample(0.0, false, false), OrderTracker::Nothing);
    }
    EXPECT_EQ(tracker.addSample(0.0, true, false), OrderTracker::SpeedTooHigh);
    // Further short revolutions add up to half a second before they report again.
    int reports = 0;
    for (int i = 0; i < 4096; ++i) {
        reports += tracker.addSample(0.0, i % 4 == 0, i % 4 == 0) == OrderTracker::SpeedTooHigh;
    }
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(tracker.addSample(0.0, true, true), OrderTracker::SpeedTooHigh);

    // No start: after the longest revolution's samples, 3; the same for a revolution that never ends.
    tracker.reset();
    int waited = 0;
    while (tracker.addSample(0.0, false, false) == OrderTracker::Nothing) {
        ++waited;
    }
    EXPECT_EQ(waited + 1, tracker.maximumSamples());
    tracker.reset();
    EXPECT_EQ(tracker.addSample(0.0, true, true), OrderTracker::Nothing);
    int samples = 1;
    while (tracker.addSample(0.0, false, false) == OrderTracker::Nothing) {
        ++samples;
    }
    EXPECT_EQ(samples, tracker.maximumSamples());
}

TEST(OrderTracker, FixedFrequencyCutsWithoutATacho)
{
    OrderTracker tracker;
    ASSERT_TRUE(tracker.init(2048, 100, 4, 2.0, 25.0, 1.0));
    int spectra = 0;
    for (int n = 0; n < 82 * 6 + 1 && spectra == 0; ++n) {
        spectra += tracker.addSample(std::cos(2.0 * pi * n / 82.0), false, false) == OrderTracker::NewSpectrum;
    }
    EXPECT_EQ(spectra, 1);
    // The scale multiplies the amplitudes: amplitude 1 times 2 as RMS.
    EXPECT_NEAR(amplitudeOf(tracker, 4), 2.0 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(tracker.speed(), 2048.0 / 82.0, 1e-9);
}

TEST(VectorAverager, AmplitudeAndStablePhase)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> values; // re, im
        uint32_t peakMode;
        double amplitude;
        double phase; // kNoValue: unstable
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        { "single value", { { 0.0, 2.0 } }, 0, 2.0, 90.0 },
        { "equal values", { { r, r }, { r, r } }, 0, 1.0, 45.0 },
        { "opposite phases", { { 1.0, 0.0 }, { -1.0, 0.0 } }, 0, 1.0, kNoValue },
        { "power average", { { 3.0, 0.0 }, { 1.0, 0.0 } }, 0, std::sqrt(5.0), 0.0 },
        { "peak hold", { { 3.0, 0.0 }, { 1.0, 0.0 } }, 1, 3.0, 0.0 },
        { "absent first", { { kNoValue, 1.0 }, { 1.0, 0.0 } }, 0, kNoValue, kNoValue },
        { "absent later", { { 1.0, 0.0 }, { 1.0, kNoValue }, { 1.0, 0.0 } }, 0, kNoValue, kNoValue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorAverager averager;
        uint32_t mode = c.peakMode;
        averager.init(2, static_cast<int32_t>(c.values.size()), 0.5, &mode);
        double amplitude = 0.0;
        double phase = 0.0;
        for (const auto& [re, im] : c.values) {
            averager.add(1, re, im, amplitude, phase);
            averager.next();
        }
        EXPECT_NEAR(amplitude, c.amplitude, isNoValue(c.amplitude) ? 0.0 : 1e-12);
        EXPECT_NEAR(phase, c.phase, isNoValue(c.phase) ? 0.0 : 1e-9);
        // After N values the next one starts a new average.
        EXPECT_EQ(averager.current(), 1);
    }
}

TEST(VectorAverager, CountsAndIndexes)
{
    VectorAverager averager;
    averager.init(1, 0, 0.5, nullptr); // 0 averages count as 1
    EXPECT_EQ(averager.averages(), 1);
    double amplitude = -1.0;
    double phase = -1.0;
    averager.add(1, 1.0, 0.0, amplitude, phase); // beyond the count: ignored
    EXPECT_EQ(amplitude, -1.0);
    averager.init(1, 3, 0.5, nullptr);
    averager.add(0, 1.0, 0.0, amplitude, phase);
    averager.next();
    averager.add(0, 0.0, 1.0, amplitude, phase);
    EXPECT_EQ(averager.current(), 2);
    EXPECT_NEAR(phase, 45.0, 1e-9);
    averager.restart();
    averager.add(0, 0.0, -1.0, amplitude, phase);
    EXPECT_NEAR(phase, -90.0, 1e-9);
}
