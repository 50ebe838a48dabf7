#include "signal/fft/RealFft.h"

#include "signal/detect/PowerOfTwo.h"
#include "signal/fft/VectorKernels.h"

#include <fftw3.h>

#include <algorithm>
#include <new>

void RealFft::setLength(int n)
{
    if (n == length_) {
        return;
    }
    const int order = n >= 1 ? floorLog2(static_cast<uint32_t>(n)) : 0;
    if (plan_ != nullptr && order == order_) {
        return;
    }
    length_ = n;
    order_ = order;
    input_.clear();
    output_.clear();
    plan_ = n >= 1 ? FftPlanCache::instance().realForward(1 << order) : nullptr;
    if (plan_ == nullptr) {
        order_ = 0;
        return;
    }
    try {
        input_.resize(1 << order);
        output_.resize((1 << order) + 2);
    } catch (const std::bad_alloc&) {
        plan_ = nullptr;
        order_ = 0;
    }
}

void RealFft::forward(const double* input, double* output, int n)
{
    if (n != length_) {
        setLength(n);
    }
    if (plan_ == nullptr) {
        return;
    }
    const int points = 1 << order_;
    const double norm = 1.0 / points;
    // FFTW leaves the input of an out-of-place real transform untouched.
    if (fftwAligned(input) && fftwAligned(output) && !VectorKernels::overlap(input, points, output, points + 2)) {
        fftw_execute_dft_r2c(plan_, const_cast<double*>(input), reinterpret_cast<fftw_complex*>(output));
        VectorKernels::scale(output, points + 2, norm);
        return;
    }
    std::copy(input, input + points, input_.data());
    fftw_execute_dft_r2c(plan_, input_.data(), reinterpret_cast<fftw_complex*>(output_.data()));
    VectorKernels::scaled(output_.data(), output, points + 2, norm);
}
