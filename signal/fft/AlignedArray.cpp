#include "signal/fft/AlignedArray.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// A cache line: the 512-bit kernels then never split a load or store across two lines, and it is a
// multiple of every SIMD alignment FFTW asks for.
constexpr size_t cacheLineBytes = 64;

} // namespace

void AlignedArray::Free::operator()(double* p) const
{
    std::free(p);
}

void AlignedArray::resize(size_t count)
{
    clear();
    if (count == 0) {
        return;
    }
    if (count > (std::numeric_limits<size_t>::max() - cacheLineBytes) / sizeof(double)) {
        throw std::bad_alloc();
    }
    const size_t bytes = (count * sizeof(double) + cacheLineBytes - 1) / cacheLineBytes * cacheLineBytes;
    auto* p = static_cast<double*>(std::aligned_alloc(cacheLineBytes, bytes));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    std::fill(p, p + count, 0.0);
    data_.reset(p);
    size_ = count;
}
