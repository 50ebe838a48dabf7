/*
 * Runs a shared cached plan on split real and imaginary arrays and divides by the number of
 * points. forward() adopts a new length by itself, then runs the plan directly on the caller's
 * arrays if their alignment and spacing match the plan and they do not overlap; otherwise it goes
 * through scratch_.
 */
#include "signal/fft/ComplexFft.h"

#include "signal/fft/VectorKernels.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Whether b lies exactly `stride` doubles past a; compared as addresses, since the two need not
// belong to one array.
bool apart(const double* a, const double* b, size_t stride)
{
    // If b lies before a, the unsigned difference wraps to a huge value and the comparison fails
    // as it should.
    return reinterpret_cast<std::uintptr_t>(b) - reinterpret_cast<std::uintptr_t>(a) == stride * sizeof(double);
}

} // namespace

void ComplexFft::setLength(int n)
{
    // An unchanged plan means an unchanged number of points, so the scratch array still fits.
    if (!size_.set(n, &FftPlanCache::complexForward)) {
        return;
    }
    scratch_.clear();
    const int points = size_.points();
    if (points == 0) {
        return;
    }
    try {
        scratch_.resize(4 * complexPlanStride(points));
    } catch (const std::bad_alloc&) {
        // Without scratch the plan is dropped as well, so forward() returns early instead of
        // copying into an empty array.
        size_.fail();
    }
}

void ComplexFft::forward(const double* realIn, const double* imagIn, double* realOut, double* imagOut, int n)
{
    if (n != size_.length()) {
        setLength(n);
    }
    const int points = size_.points();
    if (points == 0) {
        return;
    }
    // Divides by the points transformed, not by n: a length of 1000 uses 512 points and 1 / 512.
    const double norm = 1.0 / points;
    const size_t stride = complexPlanStride(points);
    const bool asPlanned = fftwAligned(realIn) && fftwAligned(imagIn) && fftwAligned(realOut) && fftwAligned(imagOut)
        && apart(realIn, imagIn, stride) && apart(realOut, imagOut, stride);
    // The plan was made out of place, so a caller transforming in place has to take the scratch
    // path.
    const bool separate = !VectorKernels::overlap(realIn, points, realOut, points)
        && !VectorKernels::overlap(realIn, points, imagOut, points)
        && !VectorKernels::overlap(imagIn, points, realOut, points)
        && !VectorKernels::overlap(imagIn, points, imagOut, points)
        && !VectorKernels::overlap(realOut, points, imagOut, points);
    // FFTW leaves the input of an out-of-place complex transform untouched.
    if (asPlanned && separate) {
        fftw_execute_split_dft(
            size_.plan(), const_cast<double*>(realIn), const_cast<double*>(imagIn), realOut, imagOut);
        VectorKernels::scale(realOut, points, norm);
        VectorKernels::scale(imagOut, points, norm);
        return;
    }
    double* inRe = scratch_.data();
    double* inIm = inRe + stride;
    double* outRe = inIm + stride;
    double* outIm = outRe + stride;
    // Both inputs are copied before any output is written, so outputs may overlap the inputs here.
    std::copy(realIn, realIn + points, inRe);
    std::copy(imagIn, imagIn + points, inIm);
    fftw_execute_split_dft(size_.plan(), inRe, inIm, outRe, outIm);
    VectorKernels::scaled(outRe, realOut, points, norm);
    VectorKernels::scaled(outIm, imagOut, points, norm);
}
