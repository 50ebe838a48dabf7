#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/PhaseAverager.h"
#include "signal/fft/RealFft.h"
#include "signal/fft/SpectrumAverager.h"

#include <vector>

// The averaged amplitude spectra of successive blocks of one signal (window, real transform,
// magnitudes and averaging) and the summed transforms whose angles are the averaged phases. The
// magnitudes are those of the transform divided by its length; the averaging runs in the same pass
// as the magnitudes and their scaling into the caller's array, on the transform as FFTW leaves it.
class AmplitudeSpectrum {
public:
    // Blocks of blockLength samples into lines magnitudes (at most blockLength / 2 + 1). Throws
    // std::bad_alloc without memory.
    void init(int blockLength, int lines, int averages, int averagingMode);
    void release();
    // Each line's magnitude is multiplied by its weight before averaging (none: empty).
    void setWeights(std::vector<double> weights) { weights_ = std::move(weights); }
    // The lowest lines count as 0.
    void setZeroLines(int count) { zeroLines_ = count; }
    // Shaped by the caller; no window passes the block unchanged.
    FftWindow& window() { return window_; }

    // One block of blockLength samples windowed and transformed.
    void transform(const double* block);
    // The last transform into the average: out gets the lines' averaged magnitudes times factor,
    // and the largest of them comes back (-infinity without lines). The side copy is made on the
    // way, and with vectorsOut the transform also goes into the lines' vectors of the average,
    // which are handed on there.
    double average(double* out, double factor, SpectrumKernels::SideCopy& side, double* vectorsOut = nullptr);

    // The lines' vectors of the average (after an average with vectors), re and im interleaved,
    // not divided by the length: their angles are the phases.
    const double* lineVectors() const { return lineVectors_; }
    // The last transform, re and im interleaved, not divided by its length.
    const double* transformed() const { return transformed_.data(); }
    const SpectrumAverager& averager() const { return averager_; }

private:
    FftWindow window_;
    RealFft fft_;
    SpectrumAverager averager_;
    PhaseAverager phaseAverager_;
    AlignedArray windowed_;
    AlignedArray transformed_;
    AlignedArray magnitudes_; // the weighted lines' passes
    const double* lineVectors_ = nullptr;
    std::vector<double> weights_;
    int blockLength_ = 0;
    int lines_ = 0;
    int zeroLines_ = 0;
};
