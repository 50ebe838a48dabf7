#pragma once

// Sensors as older instrument software stored them, turned into the current records.

#include <cstddef>
#include <cstdint>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorTacho.h"

namespace k6200 {

// An AC channel entry of the older layouts: u32 leading word, u8 ICP flag, f32 sensitivity,
// u32 unit type, u32 unit prefix index and four bytes no longer used.
inline constexpr size_t kOldSensorEntryBytes = 21;

// The default AC sensor with the entry's word, ICP flag, sensitivity and unit, mounted at angle.
SensorAC convertOldSensorAC(const uint8_t* entry, float angle);
// The default tacho sensor with the given trigger threshold.
SensorTacho convertOldSensorTacho(double threshold);

} // namespace k6200
