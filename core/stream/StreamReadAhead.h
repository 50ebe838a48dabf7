#pragma once

#include <cstdint>
#include <vector>

#include "core/stream/Stream.h"

namespace k6200 {

// Reads another stream forward through a window of its bytes, so a scan over many small records
// costs one read of that stream per window instead of one per field. Reads larger than the window
// go to the stream directly. The length is taken once at construction; bytes appended later are
// not seen. Read only: writes fail with 24 and the length cannot be set. Failures carry the
// underlying stream's code.
class StreamReadAhead : public Stream {
public:
    // Starts at the source's current position.
    StreamReadAhead(Stream& source, uint32_t windowBytes);

    bool write(const void* data, uint32_t count) override;
    bool read(void* data, uint32_t count) override;
    int64_t length() override { return length_; }
    bool seek(int64_t position) override;
    bool seekRelative(int64_t offset) override;
    bool seekFromEnd(int64_t offset) override;
    bool rewind() override { return seek(0); }
    int64_t tell() override { return position_; }
    bool setLength(int64_t) override { return false; }

private:
    bool moveTo(int64_t position);
    bool refill();
    // Reads count bytes at the position from the source; false with the source's code.
    bool readSource(uint8_t* data, uint32_t count);

    Stream& source_;
    std::vector<uint8_t> window_;
    int64_t windowStart_ = 0;
    uint32_t windowFill_ = 0;
    int64_t position_ = 0;
    int64_t length_ = 0;
};

} // namespace k6200
