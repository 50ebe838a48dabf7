#pragma once

#include <cstdint>

#include "core/measure/SensorAC.h"

namespace k6200 {
class Stream;
}

namespace wex {

// A sensor block cut after its gap-channel byte, as results carry it: a sensor reader keeps the
// defaults of the name and of the last word. Throws wex::Exception with the stream's code.
inline constexpr uint32_t shortSensorBytes = 54;
void writeShortSensor(k6200::Stream& stream, const k6200::SensorAC& sensor);

} // namespace wex
