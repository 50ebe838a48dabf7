#include "signal/fft/PhaseAverager.h"

#include "core/util/PhaseKernel.h"
#include "platform/TargetClones.h"

#include <algorithm>

namespace {

// sums = (first ? 0 : sums) + values; built also for 256-bit vectors, chosen at run time (no
// 512-bit ones, as for the spectrum's other kernels).
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void addInto(
    double* __restrict sums, const double* __restrict values, int n, bool first)
{
    for (int i = 0; i < n; ++i) {
        sums[i] = (first ? 0.0 : sums[i]) + values[i];
    }
}

} // namespace

void PhaseAverager::init(int averages, int length)
{
    averages_ = std::max(1, averages);
    length_ = std::max(0, length);
    sums_.clear();
    if (averages_ > 1) {
        sums_.resize(2 * static_cast<size_t>(length_));
    }
    count_ = 0;
}

const double* PhaseAverager::addComplex(const double* complex)
{
    if (!advance()) {
        return complex;
    }
    // Pairs in, pairs summed: one contiguous pass.
    addInto(sums_.data(), complex, 2 * length_, count_ == 1);
    return sums_.data();
}

void PhaseAverager::fromParts(const double* real, const double* imag, double* phases)
{
    if (!advance()) {
        phasesInDegrees(real, imag, 1, phases, length_);
        return;
    }
    const bool first = count_ == 1;
    double* sums = sums_.data();
    for (int i = 0; i < length_; ++i) {
        sums[2 * i] = (first ? 0.0 : sums[2 * i]) + real[i];
        sums[2 * i + 1] = (first ? 0.0 : sums[2 * i + 1]) + imag[i];
    }
    phasesInDegrees(sums, sums + 1, 2, phases, length_);
}

bool PhaseAverager::advance()
{
    if (count_ >= averages_) {
        count_ = 0;
    }
    ++count_;
    return averages_ > 1;
}
