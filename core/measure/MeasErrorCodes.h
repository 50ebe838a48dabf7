#pragma once

// The kinds of rule a measurement definition can violate; its errors name the rows of MeasRow.

#include <cstdint>

#include "core/measure/MeasRow.h"

namespace k6200 {

enum MeasErrorKind : int32_t {
    MeasErrorNoLimits = 0,
    MeasErrorNotAllowed = 1, // not in its list, outside its enumeration, a unit the sensors cannot give
    MeasErrorWindowLength = 2, // not above the minimum window length
    MeasErrorAboveMax = 4,
    MeasErrorBelowMin = 5,
    MeasErrorNotBelow = 6, // the first row must be below the second
    MeasErrorSameChannels = 7,
    MeasErrorExceeds = 11, // the second row must not exceed the first
};

} // namespace k6200
