#pragma once

// The speed input's sensor: trigger threshold, pulses per rotation and the lowest speed measured.

#include <cstdint>

namespace k6200 {

class Stream;

struct SensorTacho {
    static constexpr uint32_t blockBytes = 28;

    float triggerThreshold = 1.0f;
    // Older blocks carried the pulses as this integer; it is always written as 1.
    uint32_t legacyPulses = 1;
    double pulsesPerRotation = 1.0;
    double minimumSpeed = 0.5; // Hz

    static const SensorTacho& defaultRecord();

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    // A pulse count of exactly 1.0 takes the legacy integer, so older blocks keep their count.
    bool read(Stream& stream);

    bool operator==(const SensorTacho& other) const;
};

} // namespace k6200
