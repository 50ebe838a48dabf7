#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Allocates on cache line boundaries: the vector kernels that fill a whole array then never split a
// store across two lines, which would cost each store twice.
template <typename T> struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t alignment { 64 };

    CacheLineAllocator() = default;
    template <typename U> CacheLineAllocator(const CacheLineAllocator<U>&) noexcept { }

    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), alignment)); }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, alignment); }

    template <typename U> bool operator==(const CacheLineAllocator<U>&) const noexcept { return true; }
};

template <typename T> using CacheLineVector = std::vector<T, CacheLineAllocator<T>>;
