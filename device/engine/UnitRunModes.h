#pragma once

#include <cstdint>

namespace runmode {

// Trigger sources of a unit's run settings (TriggerSettings::triggerSource).
inline constexpr int32_t triggerExternal = 1;
inline constexpr int32_t triggerClock = 2;
inline constexpr int32_t triggerLevel = 3;
inline constexpr int32_t triggerTacho = 4;
inline constexpr int32_t triggerClockSequential = 5;

// Stop modes of a unit's run (MeasuringUnit::triggerState) that the engine tells apart.
inline constexpr int32_t stopAnyDone = 1;
inline constexpr int32_t stopAnyDoneAndSave = 6;

} // namespace runmode
