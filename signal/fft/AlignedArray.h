#pragma once

#include <cstddef>
#include <memory>

// A double array on a cache line boundary, which meets the SIMD alignment FFTW plans are made for, so
// cached plans can run on it directly. Allocated once at set-up; empty until resized.
class AlignedArray {
public:
    AlignedArray() = default;
    explicit AlignedArray(size_t count) { resize(count); }

    // Discards the contents; zero-filled afterwards. Throws std::bad_alloc without memory.
    void resize(size_t count);
    void clear()
    {
        data_.reset();
        size_ = 0;
    }

    double* data() { return data_.get(); }
    const double* data() const { return data_.get(); }
    size_t size() const { return size_; }
    double& operator[](size_t i) { return data_[i]; }
    double operator[](size_t i) const { return data_[i]; }

private:
    struct Free {
        void operator()(double* p) const;
    };
    std::unique_ptr<double[], Free> data_;
    size_t size_ = 0;
};
