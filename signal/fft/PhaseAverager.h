#pragma once

#include <vector>

// Phase spectra in degrees; with more than one average, the phase of the summed vectors of each
// line over the current run of averages.
class PhaseAverager {
public:
    // Allocates the sums only for averages > 1.
    void init(int averages, int length);
    // complex: length values as re, im pairs.
    void fromComplex(const double* complex, double* phases);
    void fromParts(const double* real, const double* imag, double* phases);

    int count() const { return count_; }
    int averages() const { return averages_; }
    int length() const { return length_; }

private:
    // real[i * stride], imag[i * stride] is line i.
    void accumulate(const double* real, const double* imag, int stride, double* phases);

    std::vector<double> realSums_;
    std::vector<double> imagSums_;
    int averages_ = 1;
    int count_ = 0;
    int length_ = 0;
};
