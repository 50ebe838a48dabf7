/*
 * Turns the timed recording settings into a disc size and a tick interval by plain multiplication.
 */
#include "ui/model/TimedRecord.h"

#include <algorithm>

int64_t timedRecordBytes(const TimedRecordSettings& settings)
{
    constexpr int64_t mebibyte = 1048576;
    constexpr int64_t mostRecords = 10000;
    // A count of 20000 is capped to 10000 and gives 10485760000 bytes, more than 32 bits hold.
    return settings.recordCount == 0 ? mebibyte : std::min<int64_t>(settings.recordCount, mostRecords) * mebibyte;
}

int64_t timedRecordInterval(const TimedRecordSettings& settings)
{
    constexpr int64_t minute = 600000000;
    const int64_t unit = settings.intervalUnit == 1 ? 60 * minute
        : settings.intervalUnit == 2                ? minute
                                                    : 24 * 60 * minute;
    return settings.interval * unit;
}
