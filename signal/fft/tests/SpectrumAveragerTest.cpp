/*
 * Feeds short series through the averagers and compares each output with a value worked out by
 * hand, or with a second route to the same result. The averagers overwrite the caller's array with
 * the average so far, and start afresh with the first spectrum after a complete average.
 * Magnitudes average as the root of the mean square, time blocks as the signed mean. Phases come
 * from summed vectors, not from averaged angles, so the sums go through phasesInDegrees.
 */
#include "signal/fft/SpectrumAverager.h"

#include "core/util/PhaseKernel.h"
#include "signal/fft/PhaseAverager.h"
#include "signal/fft/VectorKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Feeds one value per call through a one-line averager and returns the outputs.
std::vector<double> averageMagnitudes(SpectrumAverager& averager, const std::vector<double>& inputs)
{
    std::vector<double> outputs;
    for (double value : inputs) {
        // The average replaces the value passed in. The loop variable is a copy, so the inputs
        // stay as they were.
        averager.averageMagnitude(&value);
        outputs.push_back(value);
    }
    return outputs;
}

} // namespace

TEST(SpectrumAverager, LinearRmsRestartsAfterNSpectra)
{
    SpectrumAverager averager;
    // The arguments are the lines, the number of spectra per average, the mode, and whether
    // exponential averaging is permitted.
    averager.init(1, 2, SpectrumAverager::Linear, true);
    EXPECT_EQ(averager.count(), 0);
    const std::vector<double> out = averageMagnitudes(averager, { 3, 4, 5, 12 });
    EXPECT_DOUBLE_EQ(out[0], 3.0);
    // Squares are averaged: (9 + 16) / 2 = 12.5 gives 3.536, where the plain mean would be 3.5.
    EXPECT_DOUBLE_EQ(out[1], std::sqrt((9.0 + 16.0) / 2.0));
    EXPECT_DOUBLE_EQ(out[2], 5.0) << "a new average starts";
    EXPECT_DOUBLE_EQ(out[3], std::sqrt((25.0 + 144.0) / 2.0));
    // A complete average keeps its count of 2; it is the next spectrum that starts again at 1.
    EXPECT_EQ(averager.count(), 2);
}

TEST(SpectrumAverager, ExponentialKeepsWeightOneOverN)
{
    SpectrumAverager averager;
    averager.init(1, 4, SpectrumAverager::Exponential, true);
    const std::vector<double> out = averageMagnitudes(averager, { 1, 1, 1, 1, 3, 3 });
    EXPECT_DOUBLE_EQ(out[3], 1.0);
    // Once 4 spectra are in, each new square weighs 1/4 and the old mean 3/4: 0.75 * 1 + 0.25 * 9
    // = 3, then 0.75 * 3 + 0.25 * 9 = 4.5. The count stays at 4 from then on.
    const double fifth = 0.75 * 1.0 + 0.25 * 9.0;
    EXPECT_DOUBLE_EQ(out[4], std::sqrt(fifth));
    EXPECT_DOUBLE_EQ(out[5], std::sqrt(0.75 * fifth + 0.25 * 9.0));
    EXPECT_EQ(averager.count(), 4);

    // Without permission exponential averages linearly and restarts.
    averager.init(1, 2, SpectrumAverager::Exponential, false);
    EXPECT_EQ(averager.mode(), SpectrumAverager::Linear);
    // The third value starts a new average and comes back as 5; exponential averaging would give
    // sqrt(0.5 * 12.5 + 0.5 * 25) = 4.33.
    EXPECT_DOUBLE_EQ(averageMagnitudes(averager, { 3, 4, 5 })[2], 5.0);
}

TEST(SpectrumAverager, PeakHoldPerLine)
{
    SpectrumAverager averager;
    averager.init(3, 3, SpectrumAverager::PeakHold, true);
    std::vector<double> a = { 1, 5, 2 };
    std::vector<double> b = { 4, 3, 2 };
    std::vector<double> c = { 0, 6, 1 };
    std::vector<double> d = { 1, 1, 1 };
    // Each array is overwritten with the hold so far, so b becomes the larger of a and b per line:
    // { 4, 5, 2 }.
    averager.averageMagnitude(a.data());
    averager.averageMagnitude(b.data());
    averager.averageMagnitude(c.data());
    averager.averageMagnitude(d.data());
    EXPECT_EQ(a, (std::vector<double> { 1, 5, 2 }));
    EXPECT_EQ(b, (std::vector<double> { 4, 5, 2 }));
    EXPECT_EQ(c, (std::vector<double> { 4, 6, 2 }));
    EXPECT_EQ(d, (std::vector<double> { 1, 1, 1 })) << "the fourth spectrum starts a new hold";
}

TEST(SpectrumAverager, SingleAverageIsCompleteAtOnce)
{
    SpectrumAverager averager;
    // Zero averages are taken as 1. The count is 1 before any data arrives, and both averaging
    // calls leave the array as it is.
    averager.init(2, 0, SpectrumAverager::Linear, false);
    EXPECT_EQ(averager.averages(), 1);
    EXPECT_EQ(averager.count(), 1);
    std::vector<double> x = { 2, 3 };
    averager.averageMagnitude(x.data());
    averager.averageLinear(x.data());
    EXPECT_EQ(x, (std::vector<double> { 2, 3 }));
}

TEST(SpectrumAverager, LinearTimeBlocks)
{
    SpectrumAverager averager;
    averager.init(2, 3, SpectrumAverager::Linear, false);
    std::vector<double> a = { 3, -3 };
    std::vector<double> b = { 5, -1 };
    std::vector<double> c = { 1, 1 };
    std::vector<double> d = { 7, 7 };
    averager.averageLinear(a.data());
    averager.averageLinear(b.data());
    averager.averageLinear(c.data());
    averager.averageLinear(d.data());
    EXPECT_EQ(a, (std::vector<double> { 3, -3 }));
    EXPECT_EQ(b, (std::vector<double> { 4, -2 }));
    EXPECT_EQ(c, (std::vector<double> { 3, -1 }));
    EXPECT_EQ(d, (std::vector<double> { 7, 7 }));

    // Setting up again drops the earlier average. For time blocks the hold compares signed values,
    // so -3 beats -4 although its magnitude is smaller.
    averager.init(2, 2, SpectrumAverager::PeakHold, false);
    std::vector<double> e = { 1, -4 };
    std::vector<double> f = { -2, -3 };
    averager.averageLinear(e.data());
    averager.averageLinear(f.data());
    EXPECT_EQ(f, (std::vector<double> { 1, -3 }));
}

// Averaging a complex spectrum in one pass gives what its magnitudes give through
// averageMagnitude: exactly without averaging, for peak hold and for the first spectrum of an
// average; within four units in the last place once squares are summed. Lines counted as 0 stay 0
// through every mode.
TEST(SpectrumAverager, ComplexSpectraAverageAsTheirMagnitudes)
{
    struct Case {
        int averages;
        int mode;
        int zeroLines;
    };
    const Case cases[] = {
        { 1, SpectrumAverager::Linear, 0 },
        { 4, SpectrumAverager::Linear, 0 },
        { 3, SpectrumAverager::PeakHold, 0 },
        { 4, SpectrumAverager::Exponential, 0 },
        { 1, SpectrumAverager::Linear, 2 },
        { 4, SpectrumAverager::Linear, 3 },
        { 3, SpectrumAverager::PeakHold, 1 },
    };
    const int lines = 37;
    // A power of two scales without rounding, so the exact comparisons hold wherever in the
    // calculation the factor is applied.
    const double scale = 1.0 / 64;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (const Case& c : cases) {
        // The number names the failing case: hundreds are the zero lines, tens the mode, units the
        // averages.
        SCOPED_TRACE(c.zeroLines * 100 + c.mode * 10 + c.averages);
        SpectrumAverager fused;
        fused.init(lines, c.averages, c.mode, true);
        SpectrumAverager separate;
        separate.init(lines, c.averages, c.mode, true);
        // Nine spectra take averages of 4 through two restarts, at the fifth and ninth, and
        // averages of 3 through two as well, at the fourth and seventh.
        for (int spectrum = 0; spectrum < 9; ++spectrum) {
            SCOPED_TRACE(spectrum);
            std::vector<double> packed(2 * lines);
            for (double& v : packed) {
                v = value(random);
            }
            std::vector<double> scaled(packed);
            for (double& v : scaled) {
                v *= scale;
            }
            std::vector<double> expected(lines);
            VectorKernels::magnitudes(scaled.data(), expected.data(), lines);
            // averageMagnitude takes no count of zero lines, so they are cleared in its input,
            // before averaging.
            std::fill_n(expected.begin(), c.zeroLines, 0.0);
            separate.averageMagnitude(expected.data());
            // The filling shows up if averageComplex leaves a line unwritten, zero lines included.
            std::vector<double> actual(lines, -1.0);
            SpectrumKernels::SideCopy noCopy;
            fused.averageComplex(packed.data(), scale, actual.data(), c.zeroLines, 1.0, noCopy, {});
            ASSERT_EQ(fused.count(), separate.count());
            // A count of 1 after the call means this spectrum opened an average, so nothing has
            // been summed yet.
            const bool exact = c.averages == 1 || c.mode == SpectrumAverager::PeakHold || fused.count() == 1;
            for (int i = 0; i < lines; ++i) {
                if (exact) {
                    ASSERT_EQ(actual[i], expected[i]) << "line " << i;
                } else {
                    // The tolerance is relative to the expected value, so a line expected to be 0
                    // must be exactly 0.
                    ASSERT_NEAR(actual[i], expected[i], 4 * std::numeric_limits<double>::epsilon() * expected[i])
                        << "line " << i;
                }
            }
        }
    }
}

TEST(PhaseAverager, PhaseOfTheSummedVectorsInDegrees)
{
    PhaseAverager averager;
    averager.init(2, 2);
    // Line 0: 0 deg then 90 deg -> 45 deg. Line 1: (-1, 0) then (-1, -0) -> 180 deg.
    std::vector<double> first = { 1, 0, -1, 0 };
    std::vector<double> second = { 0, 1, -1, 0 };
    std::vector<double> phases(2);
    // The sums are not divided by the count, as the length of a vector does not affect its angle.
    const auto add = [&](const std::vector<double>& vectors) {
        const double* sums = averager.addComplex(vectors.data());
        phasesInDegrees(sums, sums + 1, 2, phases.data(), 2);
    };
    add(first);
    EXPECT_DOUBLE_EQ(phases[0], 0.0);
    EXPECT_DOUBLE_EQ(phases[1], 180.0);
    add(second);
    EXPECT_DOUBLE_EQ(phases[0], 45.0);
    EXPECT_DOUBLE_EQ(phases[1], 180.0);

    // The third call starts a new sum.
    const std::vector<double> re = { 0, 1 };
    const std::vector<double> im = { -2, 1 };
    averager.fromParts(re.data(), im.data(), phases.data());
    EXPECT_DOUBLE_EQ(phases[0], -90.0);
    EXPECT_DOUBLE_EQ(phases[1], 45.0);
    EXPECT_EQ(averager.count(), 1);

    PhaseAverager single;
    single.init(0, 2);
    single.fromParts(re.data(), im.data(), phases.data());
    single.fromParts(im.data(), re.data(), phases.data());
    EXPECT_DOUBLE_EQ(phases[0], 180.0);
    EXPECT_DOUBLE_EQ(phases[1], 45.0);
}
