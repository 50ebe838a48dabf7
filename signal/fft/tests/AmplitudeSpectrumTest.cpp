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
// transform divided by its length, its magnitudes, weights and zeroed lines, then averageMagnitude,
// then scaled, with the largest of them. Exactly for the first block of an average, within four
// units in the last place once squares are summed. The lines' vectors divided by the length are the
// summed transforms divided by it, exactly, and handed on as they are; the block's scaled copy made
// on the way is the plain product, with its largest magnitude.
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
        // More zeroed lines than the pass takes at a time.
        { 4, SpectrumAverager::Linear, 70, false },
        { 3, SpectrumAverager::PeakHold, 70, false },
    };
    const int blockLength = 256;
    const int lines = 101;
    const double factor = 1.4142135623730951;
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
            for (double& v : expected) {
                v *= factor;
            }
            const double* expectedVectors = phaseAverager.addComplex(transformed.data());

            std::vector<double> amplitudes(lines);
            std::vector<double> vectors(2 * lines);
            std::vector<double> copy(blockLength);
            const double copyFactor = -0.37;
            SpectrumKernels::SideCopy side { signal.data(), copy.data(), blockLength, copyFactor };
            spectrum.transform(signal.data());
            const double largest = spectrum.average(amplitudes.data(), factor, side, vectors.data());
            ASSERT_EQ(spectrum.averager().count(), averager.count());
            EXPECT_EQ(largest, *std::max_element(amplitudes.begin(), amplitudes.end()));
            double peak = 0.0;
            for (int i = 0; i < blockLength; ++i) {
                ASSERT_EQ(copy[i], signal[i] * copyFactor) << "sample " << i;
                peak = std::max(peak, std::abs(copy[i]));
            }
            EXPECT_EQ(side.peak, peak);
            const bool exact = c.averages == 1 || c.mode == SpectrumAverager::PeakHold || averager.count() == 1;
            for (int i = 0; i < lines; ++i) {
                if (exact) {
                    ASSERT_EQ(amplitudes[i], expected[i]) << "line " << i;
                } else {
                    ASSERT_NEAR(amplitudes[i], expected[i],
                        4 * std::numeric_limits<double>::epsilon() * expected[i])
                        << "line " << i;
                }
            }
            for (int i = 0; i < 2 * lines; ++i) {
                ASSERT_EQ(spectrum.transformed()[i] / blockLength, transformed[i]) << "value " << i;
            }
            for (int i = 0; i < 2 * lines; ++i) {
                ASSERT_EQ(spectrum.lineVectors()[i] / blockLength, expectedVectors[i]) << "value " << i;
                ASSERT_EQ(vectors[i], spectrum.lineVectors()[i]) << "value " << i;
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
        std::vector<double> amplitudes(blockLength / 64 * 25);
        std::vector<double> vectors(2 * amplitudes.size());
        SpectrumKernels::SideCopy noCopy;
        spectrum.transform(block.data());
        spectrum.average(amplitudes.data(), 1.0, noCopy, vectors.data());
        EXPECT_TRUE(onCacheLine(spectrum.window().coefficients()));
        EXPECT_TRUE(onCacheLine(spectrum.transformed()));
        EXPECT_TRUE(onCacheLine(spectrum.lineVectors()));
    }
}
