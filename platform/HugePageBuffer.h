#pragma once

// A large byte buffer that a stream fills once per run, backed by huge pages where the system
// grants them: filling it then costs a few page faults per 2 MB instead of one per 4 kB, which
// is most of the cost of a fresh buffer (all the more in a virtual machine). Its bytes start
// unset, as with make_unique_for_overwrite.

#include <cstddef>
#include <cstdint>

namespace platform {

class HugePageBuffer {
public:
    HugePageBuffer() = default;
    // Empty when the memory cannot be had.
    explicit HugePageBuffer(size_t bytes);
    ~HugePageBuffer();
    HugePageBuffer(HugePageBuffer&& other) noexcept;
    HugePageBuffer& operator=(HugePageBuffer&& other) noexcept;
    HugePageBuffer(const HugePageBuffer&) = delete;
    HugePageBuffer& operator=(const HugePageBuffer&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return data_ == nullptr; }

private:
    void release();

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
};

} // namespace platform
