#pragma once

// Trigger and run-up settings of a measuring place; the "meas settings" section keeps the same values.

#include <cstdint>

namespace k6200 {

class Stream;

struct TriggerSettings {
    static constexpr uint32_t blockBytes = 41;

    uint32_t triggerMode = 1; // 0 single, 1 retrigger
    uint32_t triggerSource = 0; // 0 free run, 1 external, 2 manual, 3 amplitude, 4 tacho, 5 manual sequential
    uint32_t pretrigger = 0; // percent
    float thresholdLevel = 1.0f; // in the unit of the threshold channel's sensor
    uint8_t thresholdChannel = 0;
    uint32_t runupMode = 3; // 0 asap, 1 manual, 2 speed, 3 time, 4 time or speed
    float runupSpeed = 1.0f;
    float runupTime = 1.0f; // seconds
    uint32_t edge = 0; // 0 rising, 1 falling
    float externalThreshold = 1.0f; // volts

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const TriggerSettings& other) const;
};

} // namespace k6200
