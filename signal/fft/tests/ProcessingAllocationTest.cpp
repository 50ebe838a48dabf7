/*
 * Runs a chain of windowing, averaging, transforms, magnitudes, phases and integration over one
 * block six times and expects no allocation once every object has its length. The results of that
 * chain are not checked; a separate small test checks the magnitude kernel by value.
 */
#include "core/util/PhaseKernel.h"
#include "signal/fft/ComplexFft.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/PhaseAverager.h"
#include "signal/fft/RealFft.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/fft/SpectrumIntegration.h"
#include "signal/fft/VectorKernels.h"
#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Everything is allocated at set-up; a block then costs no allocation, on aligned arrays and on
// arrays the transforms copy through their own.
TEST(SpectrumProcessing, AllocatesNothingPerBlock)
{
    const int n = 4096;
    const int lines = n / 2 + 1;
    RealFft fft;
    fft.setLength(n);
    ComplexFft complexFft;
    complexFft.setLength(n);
    FftWindow window;
    window.setHann(n);
    SpectrumAverager magnitudeAverager;
    magnitudeAverager.init(lines, 4, SpectrumAverager::Exponential, true);
    SpectrumAverager blockAverager;
    blockAverager.init(n, 4, SpectrumAverager::Linear, false);
    PhaseAverager phaseAverager;
    phaseAverager.init(4, lines);
    // One extra element leaves room for the offset of odd passes. The spectrum has n / 2 + 1
    // pairs, so 4096 samples need 4098 values, plus that one.
    std::vector<double> block(n + 1), windowed(n + 1), spectrum(n + 3), magnitudes(lines), phases(lines);
    std::vector<double> re(n), im(n);
    for (int i = 0; i < n; ++i) {
        block[i] = std::sin(0.01 * i);
    }

    {
        // One vector must count as one allocation, otherwise the 0 expected at the end would prove
        // nothing. The block ends this counter before the real one starts.
        testing_support::AllocationCounter counterWorks;
        std::vector<double> probe(n);
        ASSERT_EQ(counterWorks.count(), 1);
    }

    testing_support::AllocationCounter allocations;
    // Six passes go past the 4 averages, so the restart of the linear averager and the exponential
    // averager's running phase are covered too.
    for (int pass = 0; pass < 6; ++pass) {
        const int offset = pass % 2; // odd passes use misaligned arrays
        window.apply(block.data(), windowed.data() + offset, n);
        blockAverager.averageLinear(windowed.data() + offset);
        fft.forward(windowed.data() + offset, spectrum.data() + offset, n);
        VectorKernels::magnitudes(spectrum.data() + offset, magnitudes.data(), lines);
        magnitudeAverager.averageMagnitude(magnitudes.data());
        // The sums come back as interleaved pairs, so the phases are read from two pointers one
        // apart with a stride of 2.
        const double* vectors = phaseAverager.addComplex(spectrum.data() + offset);
        phasesInDegrees(vectors, vectors + 1, 2, phases.data(), lines);
        integrateSpectrum(magnitudes.data(), lines, 0.0, 1.0, 1);
        shiftPhaseForIntegration(phases.data(), lines, 0.0, 1);
        // The two real arrays only serve as real and imaginary input; on odd passes the first of
        // them is shifted and the second is not.
        complexFft.forward(block.data() + offset, windowed.data(), re.data(), im.data(), n);
        phaseAverager.fromParts(re.data(), im.data(), phases.data());
    }
    EXPECT_EQ(allocations.count(), 0);
}

TEST(VectorKernels, MagnitudesOfInterleavedPairs)
{
    const std::vector<double> packed = { 3, 4, -5, 12, 0, 0 };
    std::vector<double> out(3);
    VectorKernels::magnitudes(packed.data(), out.data(), 3);
    EXPECT_EQ(out, (std::vector<double> { 5, 13, 0 }));
}
