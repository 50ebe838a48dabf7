#pragma once

// The status of one measuring unit as other programs see it: a fixed 33-byte little-endian record.

#include <array>
#include <cstdint>

namespace k6200 {

class Stream;

struct CardStatus {
    static constexpr uint32_t recordBytes = 33;
    static constexpr uint32_t waitingForTriggerBit = 0x1;

    uint32_t size = recordBytes;
    int64_t timeStamp = 0; // local FILETIME; the instrument leaves it 0
    int32_t errorCode = 0;
    std::array<uint8_t, 4> icpErrors {};
    uint32_t flagWord = 0;
    std::array<uint8_t, 4> acOverloads {};
    std::array<uint8_t, 4> dcOverloads {};
    uint8_t nonRealTime = 0;

    bool write(Stream& stream) const;
};

} // namespace k6200
