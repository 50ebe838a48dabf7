#pragma once

#include "signal/fft/AlignedArray.h"
#include "signal/fft/SpectrumKernels.h"

// Phase spectra in degrees; with more than one average, the phase of the summed vectors of each
// line over the current run of averages.
class PhaseAverager {
public:
    // Allocates the sums only for averages > 1.
    void init(int averages, int length);
    // One block's vectors (complex: length re, im pairs) into the run; answers the vectors whose
    // angles are the phases of the run so far: the block's own with one average, else the sums.
    const double* addComplex(const double* complex);
    // Counts one block into the run for a pass over its lines that adds the block's vectors to the
    // sums itself and hands the vectors of the run on to out.
    SpectrumKernels::VectorPass passTo(double* out);
    void fromParts(const double* real, const double* imag, double* phases);

    int count() const { return count_; }
    int averages() const { return averages_; }
    int length() const { return length_; }

private:
    // Counts the block into the run; true when the run sums its blocks.
    bool advance();

    AlignedArray sums_; // re, im pairs, aligned for the kernel's vectors
    int averages_ = 1;
    int count_ = 0;
    int length_ = 0;
};
