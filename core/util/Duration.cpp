/*
 * Splits tick counts into clock fields by integer division, dropping what is smaller than the last
 * field, and sorts seconds into display classes.
 */
#include "core/util/Duration.h"

DurationHms splitDurationHms(int64_t duration)
{
    int64_t s = duration / 10'000'000;
    return DurationHms { s / 3600, static_cast<int32_t>(s / 60 % 60), static_cast<int32_t>(s % 60) };
}

DurationParts splitDuration(int64_t duration)
{
    // 37,230,040,000 ticks are 3,723,004 ms, which gives 1 h, 2 min, 3 s and 4 ms.
    int64_t m = duration / 10'000;
    return DurationParts { m / 3'600'000, static_cast<int32_t>(m / 60'000 % 60), static_cast<int32_t>(m / 1000 % 60),
        static_cast<int32_t>(m % 1000) };
}

int durationClass(double seconds)
{
    if (seconds < 1.0) {
        return 0;
    }
    if (seconds < 60.0) {
        return 1;
    }
    return seconds < 3600.0 ? 2 : 3;
}
