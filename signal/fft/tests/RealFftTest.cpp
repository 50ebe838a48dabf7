/*
 * Checks the real and complex transforms against tones whose spectra are known exactly, then
 * checks that objects of equal size share one plan. The forward transforms used here divide by the
 * length, so a real tone of amplitude A shows A / 2 on its bin and a complex phasor shows A. Real
 * spectra are packed as n / 2 + 1 pairs of real and imaginary part, which takes n + 2 values. A
 * call to forward sets the length itself, so most tests call it on a new object.
 */
#include "signal/fft/RealFft.h"
#include "signal/fft/ComplexFft.h"
#include "core/util/PhaseKernel.h"
#include "signal/fft/VectorKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// A whole number of periods fits into n samples, so the tone falls on its bin alone without
// leaking into others. Its value there is amplitude / 2 at the angle phaseRad, for bins strictly
// between 0 and n / 2.
std::vector<double> tone(int n, int bin, double amplitude, double phaseRad)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = amplitude * std::cos(2.0 * pi * bin * i / n + phaseRad);
    }
    return x;
}

double magnitudeOf(const std::vector<double>& packed, int bin)
{
    return std::hypot(packed[2 * bin], packed[2 * bin + 1]);
}

} // namespace

TEST(RealFft, SineOnBinShowsHalfItsAmplitudeAndRmsAfterRootTwo)
{
    const int n = 1024;
    std::vector<double> x = tone(n, 10, 3.0, 0.0);
    // The constant raises only bin 0, which is not halved because it has no mirror bin.
    for (double& v : x) {
        v += 0.25;
    }
    std::vector<double> out(n + 2, -1.0);
    RealFft fft;
    fft.forward(x.data(), out.data(), n);

    EXPECT_EQ(fft.order(), 10);
    EXPECT_EQ(fft.transformLength(), n);
    EXPECT_NEAR(out[0], 0.25, 1e-12) << "bin 0 holds the mean";
    EXPECT_NEAR(magnitudeOf(out, 10), 1.5, 1e-12);
    // Twice the bin value is the peak amplitude, 2 * 1.5 = 3, and dividing by root two gives the
    // rms, 2.1213.
    EXPECT_NEAR(magnitudeOf(out, 10) * 2.0 * 0.7071067811865475, 3.0 / std::sqrt(2.0), 1e-12);
    // The neighbours of bin 10, a far bin and the last bin must all be empty.
    for (int bin : { 1, 9, 11, 100, n / 2 }) {
        EXPECT_NEAR(magnitudeOf(out, bin), 0.0, 1e-12) << "bin " << bin;
    }
}

TEST(RealFft, PhasesInDegrees)
{
    const int n = 256;
    RealFft fft;
    std::vector<double> out(n + 2);
    std::vector<double> deg(n / 2 + 1);
    for (double phase : { 0.0, -90.0, 45.0, 180.0 }) {
        std::vector<double> x = tone(n, 7, 1.0, phase * pi / 180.0);
        fft.forward(x.data(), out.data(), n);
        phasesInDegrees(out.data(), out.data() + 1, 2, deg.data(), n / 2 + 1);
        // The remainder folds whole turns away: a result of -180 for a phase of 180 differs by
        // -360, which counts as 0.
        EXPECT_NEAR(std::abs(std::remainder(deg[7] - phase, 360.0)), 0.0, 1e-9) << phase;
    }
}

TEST(RealFft, LengthBetweenPowersOfTwoUsesTheLowerOne)
{
    RealFft fft;
    // 1000 lies between 2^9 = 512 and 2^10 = 1024, so the order is 9 and the transform takes 512
    // samples, while length() still reports 1000.
    fft.setLength(1000);
    EXPECT_EQ(fft.length(), 1000);
    EXPECT_EQ(fft.order(), 9);
    EXPECT_EQ(fft.transformLength(), 512);

    std::vector<double> x = tone(512, 4, 2.0, 0.0);
    // Samples 512 to 999 are filled with 99; if the transform read or averaged over them, bin 4
    // would not be 2 / 2 = 1.
    x.resize(1000, 99.0);
    std::vector<double> out(514);
    fft.forward(x.data(), out.data(), 1000);
    EXPECT_NEAR(magnitudeOf(out, 4), 1.0, 1e-12);

    // The same order keeps the plan and the stored length.
    FftPlan plan = fft.plan();
    fft.setLength(600);
    EXPECT_EQ(fft.plan(), plan);
    EXPECT_EQ(fft.length(), 1000);
}

TEST(RealFft, NoLengthLeavesOutputUntouched)
{
    RealFft fft;
    std::vector<double> x(4, 1.0);
    std::vector<double> out(6, -7.0);
    // Zero and negative lengths make no plan, so plan() stays null and the output keeps its
    // filling.
    fft.forward(x.data(), out.data(), 0);
    fft.forward(x.data(), out.data(), -3);
    EXPECT_EQ(fft.plan(), nullptr);
    EXPECT_EQ(out, std::vector<double>(6, -7.0));
}

// Cached plans run on arrays aligned as they were planned; other arrays go through copies.
TEST(RealFft, MisalignedAndOverlappingArraysGiveTheSameSpectrum)
{
    const int n = 64;
    std::vector<double> x = tone(n, 3, 1.0, 0.3);
    std::vector<double> reference(n + 2);
    RealFft fft;
    fft.forward(x.data(), reference.data(), n);

    // Starting one double later moves both arrays 8 bytes off the alignment of their vectors. The
    // tolerance leaves room for rounding only.
    std::vector<double> shifted(n + 3);
    std::copy(x.begin(), x.end(), shifted.begin() + 1);
    std::vector<double> out(n + 3);
    fft.forward(shifted.data() + 1, out.data() + 1, n);
    for (int i = 0; i < n + 2; ++i) {
        EXPECT_NEAR(out[i + 1], reference[i], 1e-14) << i;
    }

    std::vector<double> inPlace(x);
    // The spectrum is two values longer than the signal: 64 samples become 33 pairs, or 66 values,
    // so an array used for both needs the larger size.
    inPlace.resize(n + 2);
    fft.forward(inPlace.data(), inPlace.data(), n);
    for (int i = 0; i < n + 2; ++i) {
        EXPECT_NEAR(inPlace[i], reference[i], 1e-14) << i;
    }
    EXPECT_EQ(std::vector<double>(shifted.begin() + 1, shifted.begin() + 1 + n), x) << "input kept";
}

TEST(ComplexFft, RotatingPhasorLandsOnOneBin)
{
    const int n = 128;
    std::vector<double> re(n), im(n);
    for (int i = 0; i < n; ++i) {
        // A phasor has no mirror bin, so its full amplitude of 2 lands on bin 5, where a real tone
        // would show half.
        re[i] = 2.0 * std::cos(2.0 * pi * 5 * i / n);
        im[i] = 2.0 * std::sin(2.0 * pi * 5 * i / n);
    }
    std::vector<double> outRe(n), outIm(n);
    ComplexFft fft;
    fft.forward(re.data(), im.data(), outRe.data(), outIm.data(), n);
    EXPECT_EQ(fft.transformLength(), n);
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(std::hypot(outRe[k], outIm[k]), k == 5 ? 2.0 : 0.0, 1e-12) << k;
    }

    // A phasor turning the other way lands on bin n - 5, also through misaligned arrays.
    std::vector<double> imShifted(n + 1), outReShifted(n + 1);
    // Negating the imaginary part reverses the rotation, and bin -5 is the same as bin 128 - 5 =
    // 123. Only two of the four arrays are shifted, so the mixed case is covered.
    for (int i = 0; i < n; ++i) {
        imShifted[i + 1] = -im[i];
    }
    fft.forward(re.data(), imShifted.data() + 1, outReShifted.data() + 1, outIm.data(), n);
    EXPECT_NEAR(outReShifted[1 + n - 5], 2.0, 1e-12);
    EXPECT_NEAR(outIm[n - 5], 0.0, 1e-12);
}

TEST(FftPlanCache, SecondObjectOfTheSameSizeReusesThePlan)
{
    RealFft first;
    first.setLength(2048);
    ASSERT_NE(first.plan(), nullptr);
    // The cache is shared by the whole process and may already hold plans from other tests, so the
    // count is compared with this value and not with a fixed number.
    const int made = FftPlanCache::instance().plansMade();

    RealFft second;
    second.setLength(2048);
    EXPECT_EQ(second.plan(), first.plan());
    EXPECT_EQ(FftPlanCache::instance().plansMade(), made);

    ComplexFft complexFirst;
    complexFirst.setLength(2048);
    EXPECT_NE(complexFirst.plan(), first.plan()) << "real and complex plans are kept apart";
    ComplexFft complexSecond;
    complexSecond.setLength(2048);
    EXPECT_EQ(complexSecond.plan(), complexFirst.plan());
}

TEST(FftPlanCache, PlansMadeFromSeveralThreadsAtOnce)
{
    constexpr int threadCount = 8;
    // The tone below sits on bin 2, which must stay under n / 2 to show half its amplitude. Order
    // 3 gives n = 8 and n / 2 = 4; with n = 4 bin 2 would be the last bin and show 1.
    constexpr int firstOrder = 3;
    constexpr int lastOrder = 11;
    // Each thread writes only to its own element, and both vectors have their full size before the
    // first thread starts, so no lock is needed.
    std::vector<std::map<int, std::pair<FftPlan, FftPlan>>> seen(threadCount);
    std::vector<int> failures(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t, &seen, &failures] {
            // Each thread walks the sizes in its own order so planners collide.
            for (int step = 0; step <= lastOrder - firstOrder; ++step) {
                // The orders wrap around: thread 2 starts at 5, reaches 11 at step 6 and continues
                // with 3 and 4.
                const int order = firstOrder + (step + t) % (lastOrder - firstOrder + 1);
                const int n = 1 << order;
                RealFft real;
                ComplexFft complex;
                std::vector<double> x = tone(n, 2, 1.0, 0.0);
                std::vector<double> zeros(n), out(n + 2), outRe(n), outIm(n);
                real.forward(x.data(), out.data(), n);
                complex.forward(x.data(), zeros.data(), outRe.data(), outIm.data(), n);
                // With a zero imaginary part the complex transform gives the same 0.5 on bin 2 as
                // the real one. Misses are counted here and checked after the join.
                if (std::abs(magnitudeOf(out, 2) - 0.5) > 1e-12 || std::abs(outRe[2] - 0.5) > 1e-12) {
                    ++failures[t];
                }
                seen[t][order] = { real.plan(), complex.plan() };
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    // Asking again for each size must return the plan every thread saw, which shows that threads
    // asking for the same size at once ended up with one shared plan per kind.
    for (int order = firstOrder; order <= lastOrder; ++order) {
        RealFft real;
        real.setLength(1 << order);
        ComplexFft complex;
        complex.setLength(1 << order);
        for (int t = 0; t < threadCount; ++t) {
            EXPECT_EQ(seen[t][order].first, real.plan()) << "order " << order << " thread " << t;
            EXPECT_EQ(seen[t][order].second, complex.plan()) << "order " << order << " thread " << t;
        }
    }
}
