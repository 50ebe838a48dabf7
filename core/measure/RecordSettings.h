#pragma once

// What a raw signal record samples: its rate and which channels are recorded.

#include <array>
#include <cstdint>

namespace k6200 {

class Stream;

struct RecordSettings {
    static constexpr uint32_t blockBytes = 34;
    static constexpr uint32_t acChannels = 4;
    static constexpr uint32_t dcChannels = 4;
    static constexpr uint32_t tachoChannels = 1;

    uint32_t samplingRate = 65536;
    uint8_t flag = 1; // stored and compared only
    // The counts are always written as 4, 4 and 1; a read keeps what was stored.
    uint32_t acChannelCount = acChannels;
    uint32_t dcChannelCount = dcChannels;
    uint32_t tachoChannelCount = tachoChannels;
    std::array<uint8_t, acChannels> acEnable { 1, 0, 0, 0 }; // non-zero: recorded
    std::array<uint8_t, dcChannels> dcEnable {};
    uint8_t tachoEnable = 0;
    // The measuring unit whose channels are recorded: kept here for the settings dialog, not
    // interpreted by the record code.
    uint32_t group = 0;

    static const RecordSettings& defaultRecord();

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    int getAcChannelCount() const;
    bool anyChannelEnabled() const;
    bool equals(const RecordSettings& other) const;
};

} // namespace k6200
