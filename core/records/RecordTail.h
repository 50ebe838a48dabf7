#pragma once

// The end record of a recording, in "tail".

#include <cstdint>

namespace k6200 {

class Stream;

struct RecordTail {
    static constexpr uint32_t blockBytes = 5;

    uint8_t flag = 0; // the tacho pulse still pending when the recording ended

    static const RecordTail& defaultRecord();

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

} // namespace k6200
