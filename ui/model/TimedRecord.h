#pragma once

#include <cstdint>

// Timed multi-recording of the analyser: how many records, and every how many hours, minutes or days.
struct TimedRecordSettings {
    int32_t recordCount = 0;
    int32_t interval = 0;
    int32_t intervalUnit = 0; // 1 hours, 2 minutes, anything else days
};

// The disc space one run of records needs: 1 MiB a record, at most 10000 records (one without a count).
int64_t timedRecordBytes(const TimedRecordSettings& settings);
// The time between records in 100-ns units.
int64_t timedRecordInterval(const TimedRecordSettings& settings);
