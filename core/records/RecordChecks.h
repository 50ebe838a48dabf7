#pragma once

// The checks that the validation of a record-type measurement definition and the recorder's
// settings run on the record settings and trigger. Each appends MeasError {kind, row, 0} for a
// violated rule, or with autoCorrect takes the field's default and passes.

#include "core/measure/MeasError.h"
#include "core/records/RecordSettings.h"
#include "core/records/RecordTrigger.h"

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

// The rate must be one of the thirteen sampling rates.
bool checkRecordSamplingRate(RecordSettings& settings, const MeasCheckContext& context);
// Runs every trigger check; true only when all passed.
bool checkRecordTriggerParams(RecordTrigger& trigger, const MeasCheckContext& context, float largestPreTrigger);

} // namespace k6200
