/*
 * Maps anonymous memory aligned to 2 MB, asks for huge pages and unmaps it on destruction. Moving
 * hands the mapping over and leaves the source empty, so each mapping has one owner.
 */
#include "platform/HugePageBuffer.h"

#include <sys/mman.h>

#include <utility>

namespace platform {

namespace {

constexpr size_t hugePage = size_t { 2 } << 20;

// To whole huge pages: 3 MB become 4 MB, and 4 MB stay as they are.
size_t roundUp(size_t bytes)
{
    return (bytes + hugePage - 1) / hugePage * hugePage;
}

} // namespace

HugePageBuffer::HugePageBuffer(size_t bytes)
{
    if (bytes == 0) {
        return;
    }
    // One huge page more, so the buffer can start on a huge-page boundary; the spare ends go back.
    const size_t length = roundUp(bytes);
    void* raw = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return;
    }
    const auto start = reinterpret_cast<uintptr_t>(raw);
    // For a length of 4 MB, 6 MB are mapped. If they start at 5 MB, the buffer starts at 6 MB and
    // ends at 10 MB, and the 1 MB before it and the 1 MB after it are unmapped.
    const uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start) {
        munmap(raw, aligned - start);
    }
    const size_t tail = start + length + hugePage - (aligned + length);
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    }
    data_ = reinterpret_cast<uint8_t*>(aligned);
    size_ = bytes;
    mapped_ = length;
    // Only advice: without huge pages the buffer works with small ones.
    madvise(data_, mapped_, MADV_HUGEPAGE);
}

HugePageBuffer::~HugePageBuffer()
{
    release();
}

HugePageBuffer::HugePageBuffer(HugePageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
    , mapped_(std::exchange(other.mapped_, 0))
{
}

HugePageBuffer& HugePageBuffer::operator=(HugePageBuffer&& other) noexcept
{
    // Without this check a move onto itself would unmap the buffer it is meant to keep.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void HugePageBuffer::release()
{
    if (data_ != nullptr) {
        // Unmaps the rounded length, not size_, which holds only the bytes asked for.
        munmap(data_, mapped_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

} // namespace platform
