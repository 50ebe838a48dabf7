/*
 * Sums the re and im of successive blocks, so that a phase comes from the summed vector and not
 * from averaged angles: 179 and -179 degrees would average to 0, while their vectors point to 180.
 * Each of the three ways to add a block counts it through advance, so a block may go through just
 * one of them.
 */
#include "signal/fft/PhaseAverager.h"

#include "core/util/PhaseKernel.h"
#include "signal/fft/SpectrumKernels.h"

#include <algorithm>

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
    SpectrumKernels::chosen().addInto(sums_.data(), complex, 2 * length_, count_ == 1);
    return sums_.data();
}

SpectrumKernels::VectorPass PhaseAverager::passTo(double* out)
{
    if (!advance()) {
        return { nullptr, false, out };
    }
    // The block is already counted here, so the returned pass must be run once, before the next
    // block.
    return { sums_.data(), count_ == 1, out };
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

// The sums are not cleared when a run restarts; a count of 1 tells the adding code to start from
// 0.
bool PhaseAverager::advance()
{
    if (count_ >= averages_) {
        count_ = 0;
    }
    ++count_;
    return averages_ > 1;
}
