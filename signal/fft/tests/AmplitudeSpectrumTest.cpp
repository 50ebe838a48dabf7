#include "signal/fft/AmplitudeSpectrum.h"

#include "signal/fft/VectorKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The one-pass spectrum gives what the separate passes give: the windowed block through the
// transform divided by its length, its magnitudes, weights and zeroed lines, then averageMagnitude.
// Exactly for the first block of an average, within four units in the last place once squares are
// summed. The lines' vectors divided by the length are the summed transforms divided by it, exactly.
TEST(AmplitudeSpectrum, EqualsWindowTransformMagnitudesAndAveraging)
{
    struct Case {
        int averages;
        int mode;
        int zeroLines;
        bool weighted;
    };
    const Case cases[] = {
        { 1, SpectrumAverager::Linear, 1, false },
        { 4, SpectrumAverager::Linear, 0, false },
        { 4, SpectrumAverager::Linear, 3, false },
        { 3, SpectrumAverager::PeakHold, 1, false },
        { 4, SpectrumAverager::Linear, 1, true },
    };
    const int blockLength = 256;
    const int lines = 101;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.averages << " " << c.mode << " " << c.zeroLines << " " << c.weighted);
        AmplitudeSpectrum spectrum;
        spectrum.init(blockLength, lines, c.averages, c.mode);
        spectrum.window().setHann(blockLength);
        spectrum.setZeroLines(c.zeroLines);
        std::vector<double> weights(lines);
        for (int i = 0; i < lines; ++i) {
            weights[i] = 1.0 / (i + 1);
        }
        if (c.weighted) {
            spectrum.setWeights(weights);
        }
        FftWindow window;
        window.setHann(blockLength);
        RealFft fft;
        SpectrumAverager averager;
        averager.init(lines, c.averages, c.mode, false);
        PhaseAverager phaseAverager;
        phaseAverager.init(c.averages, lines);
        for (int block = 0; block < 6; ++block) {
            SCOPED_TRACE(block);
            std::vector<double> signal(blockLength);
            for (double& v : signal) {
                v = value(random);
            }
            std::vector<double> windowed(blockLength);
            window.apply(signal.data(), windowed.data(), blockLength);
            std::vector<double> transformed(blockLength + 2);
            fft.forward(windowed.data(), transformed.data(), blockLength);
            std::vector<double> expected(lines);
            VectorKernels::magnitudes(transformed.data(), expected.data(), lines);
            if (c.weighted) {
                VectorKernels::multiply(expected.data(), weights.data(), expected.data(), lines);
            }
            std::fill_n(expected.begin(), c.zeroLines, 0.0);
            averager.averageMagnitude(expected.data());
            const double* expectedVectors = phaseAverager.addComplex(transformed.data());

            spectrum.computeWithVectors(signal.data());
            ASSERT_EQ(spectrum.averager().count(), averager.count());
            const bool exact = c.averages == 1 || c.mode == SpectrumAverager::PeakHold || averager.count() == 1;
            for (int i = 0; i < lines; ++i) {
                if (exact) {
                    ASSERT_EQ(spectrum.magnitudes()[i], expected[i]) << "line " << i;
                } else {
                    ASSERT_NEAR(spectrum.magnitudes()[i], expected[i],
                        4 * std::numeric_limits<double>::epsilon() * expected[i])
                        << "line " << i;
                }
            }
            for (int i = 0; i < 2 * lines; ++i) {
                ASSERT_EQ(spectrum.transform()[i] / blockLength, transformed[i]) << "value " << i;
            }
            for (int i = 0; i < 2 * lines; ++i) {
                ASSERT_EQ(spectrum.lineVectors()[i] / blockLength, expectedVectors[i]) << "value " << i;
            }
        }
    }
}

// The kernels' 512-bit loads and stores would otherwise straddle two cache lines, which slows the
// window pass by half.
TEST(AmplitudeSpectrum, ArraysOfTheBlockWorkStartOnACacheLine)
{
    const auto onCacheLine = [](const double* p) { return reinterpret_cast<std::uintptr_t>(p) % 64 == 0; };
    for (size_t count : { 1, 3, 100, 1000, 1026, 4099 }) {
        AlignedArray array(count);
        EXPECT_TRUE(onCacheLine(array.data())) << count << " values";
    }
    for (int blockLength : { 256, 1024, 8192 }) {
        SCOPED_TRACE(blockLength);
        AmplitudeSpectrum spectrum;
        spectrum.init(blockLength, blockLength / 64 * 25, 8, SpectrumAverager::Linear);
        spectrum.window().setHann(blockLength);
        const AlignedArray block(blockLength);
        spectrum.computeWithVectors(block.data());
        EXPECT_TRUE(onCacheLine(spectrum.window().coefficients()));
        EXPECT_TRUE(onCacheLine(spectrum.transform()));
        EXPECT_TRUE(onCacheLine(spectrum.magnitudes()));
        EXPECT_TRUE(onCacheLine(spectrum.lineVectors()));
    }
}
