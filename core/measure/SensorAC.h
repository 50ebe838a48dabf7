#pragma once

// The sensor of an AC input: ICP supply, sensitivity, mounting angle, unit, gap channel, name.

#include <cstdint>

#include "core/measure/SensorName.h"
#include "core/units/Unit.h"
#include "core/util/NoValue.h"

namespace k6200 {

class Stream;

struct SensorAC {
    static constexpr uint8_t noGapChannel = 255;

    uint32_t leadingWord = 0; // stored, not compared
    uint8_t icp = 0;
    float sensitivity = 1.0f; // millivolts per unit
    float angle = kNoValueFloat; // degrees
    Unit unit { UnitVolt, PrefixMilli };
    uint8_t gapChannel = noGapChannel; // DC channel 0..3 carrying the probe's gap voltage
    SensorName name;
    uint32_t trailingWord = 0;

    // The record of every channel but the first; reading starts from it.
    static const SensorAC& generalDefault();
    // The first AC channel of the first unit: an ICP accelerometer of 100 mV/g.
    static const SensorAC& accelerometerDefault();

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    bool operator==(const SensorAC& other) const;
    bool sameName(const SensorAC& other) const { return name == other.name; }
    bool sameNameAndWord(const SensorAC& other) const { return sameName(other) && trailingWord == other.trailingWord; }
};

} // namespace k6200
