#pragma once

// The fixed 131-byte record that describes one stored result. The same bytes head every record of
// a result file, the online cell's HEAD block and the monitoring server's measurement records, so
// it is written field by field at fixed offsets and never as a memory image.

#include <cstdint>

#include "core/util/FileTime.h"

namespace k6200 {
class Stream;
}

struct ResultHeader {
    static constexpr uint32_t byteSize = 131;
    // Offsets of the fields that other records address by position.
    static constexpr uint32_t paramsFollowOffset = 29;
    static constexpr uint32_t reservedOffset = 82;
    static constexpr uint32_t reservedBytes = 45;

    uint32_t nodeId = 0;
    FILETIME timeStamp; // the result's place in its file's time order
    FILETIME acquisitionTime; // when it was measured; saving keeps it
    uint32_t triggerState = 0;
    uint8_t averages = 0;
    int32_t triggerPosition = 0;
    uint8_t paramsFollow = 0;
    uint8_t sensor1Follows = 0;
    uint8_t sensor2Follows = 0;
    uint32_t isoZone = 0; // 1 A .. 4 D, 0 not evaluated
    float isoZoneLimit = 0.0f; // mm/s
    uint8_t isoMachineClass = 0; // group in bits 0..5, flexible foundation in bit 6
    double speed = 0.0;
    uint32_t speedUnit = 0; // UnitTypeIdEnum, 0 no speed
    uint32_t dataLength = 0; // values per channel
    uint32_t dataSize = 0; // bytes of the record's data section
    uint32_t status = 0;
    float dc1 = 0.0f;
    float dc2 = 0.0f;
    double xStart = 0.0;
    uint8_t firstResult = 0;
    uint32_t linearFlag = 0; // levels stored linear (1) or in dB (0)

    // All 131 bytes zero.
    void clear() { *this = ResultHeader {}; }

    // One write / read of the whole 131 bytes; the reserved bytes are written as zero and ignored on reading.
    bool write(k6200::Stream& stream) const;
    bool read(k6200::Stream& stream);
    void toBytes(uint8_t (&bytes)[byteSize]) const;
    void fromBytes(const uint8_t (&bytes)[byteSize]);

    bool operator==(const ResultHeader& other) const;
};
