#pragma once

// The kinds of rule a measurement definition can violate, and the settings rows that its
// errors name (the record rows are in core/measure/RecordChecks.h).

#include <cstdint>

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

enum MeasRow : int32_t {
    MeasRowType = 1,
    MeasRowDetect = 3,
    MeasRowChannel1 = 4,
    MeasRowChannel2 = 5,
    MeasRowBandFmin = 7,
    MeasRowZeltFmin = 8,
    MeasRowDemodFmin = 9,
    MeasRowSpectrumFmin = 10,
    MeasRowBandFmax = 11,
    MeasRowDemodFmax = 12,
    MeasRowSpectrumRange = 13,
    MeasRowZoom = 14,
    MeasRowZoomCenter = 15,
    MeasRowZeltRate = 16,
    MeasRowSamples = 17,
    MeasRowLines = 18,
    MeasRowValueAveraging = 19,
    MeasRowSpectrumAveraging = 20,
    MeasRowAverageCount = 21,
    MeasRowOverlap = 22,
    MeasRowUnit = 23,
    MeasRowOrders = 24,
    MeasRowResultType = 25,
    MeasRowWindow = 26,
    MeasRowWindowShift = 27,
    MeasRowWindowLength = 28,
    MeasRowOutputWindow = 29,
    MeasRowOutputWindowShift = 30,
    MeasRowOutputWindowLength = 31,
    MeasRowTriggerControl = 32,
    MeasRowManualEntry = 33,
    MeasRowResolution = 35,
    MeasRowFrequencyRange = 36,
    MeasRowWeighting = 37,
    MeasRowEqTime = 38,
    MeasRowFrequency = 39,
};

} // namespace k6200
