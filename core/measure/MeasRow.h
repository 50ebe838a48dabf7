#pragma once

// The rows of the measurement definition dialog. Their numbers are the ids the dialog's rows carry
// and the rows that validation errors name, so they never change (the record rows are in
// core/measure/RecordChecks.h).

#include <cstdint>

namespace k6200 {

enum MeasRow : int32_t {
    MeasRowType = 1,
    MeasRowDetect = 3,
    MeasRowChannel1 = 4,
    MeasRowChannel2 = 5,
    // Whether the definition is added once for every channel: the dialog's own, no parameter.
    MeasRowAllChannels = 6,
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
    MeasRowSpectrumAveraging = 19,
    MeasRowValueAveraging = 20,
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
    // The rate divisor of the 1x kinds, labelled "Resolution".
    MeasRowRate = 34,
    MeasRowOctaveResolution = 35,
    MeasRowOctaveRange = 36,
    MeasRowWeighting = 37,
    MeasRowEqTime = 38,
    MeasRowFrequency = 39,
};

} // namespace k6200
