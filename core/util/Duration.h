#pragma once

#include <cstdint>

// A duration (100-ns ticks) split for display; fields of a negative duration come out negative.
struct DurationHms {
    int64_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

struct DurationParts {
    int64_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t milliseconds = 0;
};

DurationHms splitDurationHms(int64_t duration);
DurationParts splitDuration(int64_t duration);

// The coarsest unit a duration needs when shown: 0 below 1 s, 1 below a minute, 2 below an hour, 3 above.
int durationClass(double seconds);
