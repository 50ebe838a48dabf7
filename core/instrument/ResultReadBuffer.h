#pragma once

// A buffer reused for reading the data section of one stored result after another: it grows to
// the largest result read and never shrinks, so browsing a node's results does not allocate.

#include <cstdint>
#include <vector>

struct ResultEntry;

namespace k6200 {

class Stream;

class ResultReadBuffer {
public:
    // Reads the entry's data section from the result file; false for no entry or a failed read
    // (the stream keeps the error code).
    bool load(const ResultEntry* entry, Stream& stream);

    const uint8_t* data() const { return bytes_.data(); }
    int32_t capacity() const { return static_cast<int32_t>(bytes_.size()); }
    int32_t size() const { return size_; }
    const ResultEntry* entry() const { return entry_; }

private:
    std::vector<uint8_t> bytes_;
    int32_t size_ = 0;
    const ResultEntry* entry_ = nullptr;
};

} // namespace k6200
