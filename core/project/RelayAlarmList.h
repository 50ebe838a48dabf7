#pragma once

// The relay alarms of a measurement node: four limits and the relays that the value zones drive.

#include <array>
#include <cstdint>
#include <vector>

namespace k6200 {

class Stream;

struct RelayAssignment {
    static constexpr uint32_t blockBytes = 13;
    // The wanted state per zone: between the limits, at or below limit 1, at or above limit 2,
    // at or below limit 3, at or above limit 4. All zero: the node does not drive the relay.
    static constexpr uint32_t zoneCount = 5;

    uint32_t relay = 0;
    std::array<uint8_t, zoneCount> zones {};

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool operator==(const RelayAssignment& other) const = default;
};

struct AlarmLimits {
    static constexpr uint32_t blockBytes = 36;

    // The no-value marker in all four means no limits are set.
    std::array<double, 4> limits {};

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool operator==(const AlarmLimits& other) const = default;
};

struct RelayAlarmList {
    // A relay board has a handful of relays; a stored count beyond this comes from a damaged file.
    static constexpr uint32_t maxAssignments = 1024;

    std::vector<RelayAssignment> assignments;
    AlarmLimits limits;

    uint32_t blockSize() const;
    // Fails with BadArg for more assignments than a reader accepts.
    bool write(Stream& stream) const;
    // Assignments that the count names but the block does not hold get the defaults; a count
    // above maxAssignments fails with StructSizeError before anything is allocated.
    bool read(Stream& stream);
    bool operator==(const RelayAlarmList& other) const = default;
};

} // namespace k6200
