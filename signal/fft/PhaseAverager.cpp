#include "signal/fft/PhaseAverager.h"

#include "signal/fft/PhaseKernel.h"

#include <algorithm>

void PhaseAverager::init(int averages, int length)
{
    averages_ = std::max(1, averages);
    length_ = std::max(0, length);
    realSums_.clear();
    imagSums_.clear();
    if (averages_ > 1) {
        realSums_.assign(length_, 0.0);
        imagSums_.assign(length_, 0.0);
    }
    count_ = 0;
}

void PhaseAverager::fromComplex(const double* complex, double* phases)
{
    accumulate(complex, complex + 1, 2, phases);
}

void PhaseAverager::fromParts(const double* real, const double* imag, double* phases)
{
    accumulate(real, imag, 1, phases);
}

void PhaseAverager::accumulate(const double* real, const double* imag, int stride, double* phases)
{
    if (count_ >= averages_) {
        count_ = 0;
    }
    const int n = length_;
    if (averages_ == 1) {
        phasesInDegrees(real, imag, stride, phases, n);
    } else {
        const bool first = count_ == 0;
        for (int i = 0; i < n; ++i) {
            realSums_[i] = (first ? 0.0 : realSums_[i]) + real[i * stride];
            imagSums_[i] = (first ? 0.0 : imagSums_[i]) + imag[i * stride];
        }
        phasesInDegrees(realSums_.data(), imagSums_.data(), 1, phases, n);
    }
    ++count_;
}
