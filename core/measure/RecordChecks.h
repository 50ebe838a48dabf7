#pragma once

// The rows and bounds of the record checks (RecordParams::checkSamplingRate and
// RecordParams::checkTriggerParams).

#include <cstdint>

namespace k6200 {

// Settings rows of the record parameters.
enum RecordParamRow : int32_t {
    RowRecordSamplingRate = 73,
    RowRecordLengthLimit = 79,
    RowRecordTriggerMode = 80,
    RowRecordTriggerLevel = 81,
    RowRecordTriggerChannel = 82,
    RowRecordPreTrigger = 83,
};

// The largest pre-trigger length, in minutes, that the validation allows.
inline constexpr float maxPreTriggerMinutes = 10.0f;

} // namespace k6200
