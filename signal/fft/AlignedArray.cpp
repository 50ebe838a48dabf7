#include "signal/fft/AlignedArray.h"

#include <fftw3.h>

#include <algorithm>
#include <new>

void AlignedArray::Free::operator()(double* p) const
{
    fftw_free(p);
}

void AlignedArray::resize(size_t count)
{
    clear();
    if (count == 0) {
        return;
    }
    double* p = fftw_alloc_real(count);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    std::fill(p, p + count, 0.0);
    data_.reset(p);
    size_ = count;
}
