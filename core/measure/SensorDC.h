/*
 * Declares a plain, copyable DC sensor record whose three comparisons differ in strictness, from
 * the name alone up to all fields.
 */
#pragma once

// The sensor of a DC input: sensitivity, offset, mounting angle, unit, name.

#include <cstdint>

#include "core/measure/SensorName.h"
#include "core/units/Unit.h"
#include "core/util/NoValue.h"

namespace k6200 {

class Stream;

struct SensorDC {
    float sensitivity = 1.0f;
    float offset = 0.0f;
    // The marker lies outside -360..360, so a new sensor has no defined angle.
    float angle = kNoValueFloat; // degrees
    Unit unit { UnitVolt, PrefixMilli };
    SensorName name;
    uint32_t trailingWord = 0;

    static const SensorDC& defaultRecord();

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    bool operator==(const SensorDC& other) const;
    bool sameName(const SensorDC& other) const { return name == other.name; }
    // Sensitivity, offset, angle and unit may still differ when this is true.
    bool sameNameAndWord(const SensorDC& other) const { return sameName(other) && trailingWord == other.trailingWord; }
};

} // namespace k6200
