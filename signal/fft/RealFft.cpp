/*
 * Runs FFTW's real transform with a plan from the shared cache, directly on the caller's arrays
 * where the plan allows it and through two buffers of its own otherwise.
 */
#include "signal/fft/RealFft.h"

#include "signal/fft/VectorKernels.h"

#include <fftw3.h>

#include <algorithm>
#include <new>

void RealFft::setLength(int n)
{
    if (!size_.set(n, &FftPlanCache::realForward)) {
        return;
    }
    input_.clear();
    output_.clear();
    const int points = size_.points();
    if (points == 0) {
        return;
    }
    try {
        // Allocated with the length, so that repeated transforms of one length need no allocation
        // even when they go through the buffers.
        input_.resize(points);
        output_.resize(points + 2);
    } catch (const std::bad_alloc&) {
        size_.fail();
    }
}

void RealFft::forward(const double* input, double* output, int n)
{
    forwardUnscaled(input, output, n);
    // The transform may change the length, so points is read after it.
    const int points = size_.points();
    if (points > 0) {
        VectorKernels::scale(output, points + 2, scale());
    }
}

void RealFft::forwardUnscaled(const double* input, double* output, int n)
{
    if (n != size_.length()) {
        setLength(n);
    }
    const int points = size_.points();
    if (points == 0) {
        return;
    }
    // FFTW leaves the input of an out-of-place real transform untouched.
    if (fftwAligned(input) && fftwAligned(output) && !VectorKernels::overlap(input, points, output, points + 2)) {
        // A plan can run on other arrays only if they are aligned like those it was made for and,
        // for an out-of-place plan, are separate.
        fftw_execute_dft_r2c(size_.plan(), const_cast<double*>(input), reinterpret_cast<fftw_complex*>(output));
        return;
    }
    std::copy(input, input + points, input_.data());
    fftw_execute_dft_r2c(size_.plan(), input_.data(), reinterpret_cast<fftw_complex*>(output_.data()));
    std::copy(output_.data(), output_.data() + points + 2, output);
}
