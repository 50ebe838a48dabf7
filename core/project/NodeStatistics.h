#pragma once

// The summary of the last stored result of a measurement node, kept up to date by its result buffer.

#include <cstdint>

#include "core/util/FileTime.h"

namespace k6200 {

class Stream;

struct NodeStatistics {
    static constexpr uint32_t blockBytes = 45;
    enum State : uint8_t { Empty = 0, Changed = 1, FromResult = 3 };

    uint8_t state = Empty;
    FILETIME time {};
    double speed = 0.0;
    // The values the node's buffer kind passes; those it does not have hold the no-value marker.
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    uint32_t status = 0; // in memory only

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const NodeStatistics& other) const;

    void markChanged();
    void setLastResult(
        const FILETIME& resultTime, double resultSpeed, double v1, double v2, double v3, uint32_t resultStatus);
};

} // namespace k6200
