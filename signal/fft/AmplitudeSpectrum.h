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
// as the magnitudes, on the transform as FFTW leaves it.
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

    // One block of blockLength samples, its amplitudes only.
    void compute(const double* block);
    // One block of blockLength samples, its amplitudes and the lines' vectors of its average.
    void computeWithVectors(const double* block);

    // The averaged magnitudes of the last block's average.
    const double* magnitudes() const { return magnitudes_.data(); }
    // The lines' vectors of the last block's average (after computeWithVectors), re and im
    // interleaved, not divided by the length: their angles are the phases.
    const double* lineVectors() const { return lineVectors_; }
    // The transform of the last block, re and im interleaved, not divided by its length.
    const double* transform() const { return transformed_.data(); }
    const SpectrumAverager& averager() const { return averager_; }

private:
    FftWindow window_;
    RealFft fft_;
    SpectrumAverager averager_;
    PhaseAverager phaseAverager_;
    AlignedArray windowed_;
    AlignedArray transformed_;
    AlignedArray magnitudes_;
    const double* lineVectors_ = nullptr;
    std::vector<double> weights_;
    int blockLength_ = 0;
    int lines_ = 0;
    int zeroLines_ = 0;
};
