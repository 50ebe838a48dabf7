#pragma once

// The sensor records of a result's two channels. The DC value and centre-line types (15, 16)
// measure with DC sensors, every other type with AC sensors; both sets are kept so a record of
// either kind can be read into it without reinterpretation.

#include <array>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"

struct ChannelSensors {
    std::array<k6200::SensorAC, 2> ac;
    std::array<k6200::SensorDC, 2> dc;
};
