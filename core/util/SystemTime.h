#pragma once

#include <cstdint>

// Calendar fields of a point in time, as the system time record of the original platform:
// eight 16-bit fields in this order, also on disk and on the wire (16 bytes).
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0; // 0 = Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
