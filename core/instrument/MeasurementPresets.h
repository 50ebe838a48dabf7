#pragma once

// The sixteen ready-made measurement definitions the user can start a measuring place from.

#include <cstdint>

namespace k6200 {

class MeasParams;
struct Unit;

inline constexpr uint32_t measurementPresetCount = 16;

// Fills the definition with preset code (also kept in its mode word), on channel 0. Velocity is
// mm/s, or in/s when imperial; acceleration g. False, definition untouched, for an unknown code.
bool presetMeasurement(uint32_t code, MeasParams& definition, const Unit& speedUnit, bool imperial);

} // namespace k6200
