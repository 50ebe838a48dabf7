#pragma once

#include <cstdint>

namespace k6200 {

class MeasParams;
struct Unit;

// The basic kinds a user picks by name instead of defining every field: 1 speed; 2-5 the RMS and
// 6-9 the 0-P values, 10-13 the time waveforms of the ISO, bearing, low-speed bearing and overall
// bands; 14 the ISO and 15 the overall spectrum.
inline constexpr int basicKindFirst = 1;
inline constexpr int basicKindLast = 15;

// The definition of the basic kind on the first channel; false for a kind it does not know.
// secondUnits: the "units type" setting is 1 (imperial velocities).
bool fillBasicKindDefinition(int kind, MeasParams& params, const Unit& speedUnit, bool secondUnits);

} // namespace k6200
