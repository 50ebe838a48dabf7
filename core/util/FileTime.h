#pragma once

// File times: 100-ns ticks since 1601-01-01, the time stamp of every stored result, record and
// project. Arithmetic treats them as signed 64-bit counts. All conversions between file times,
// calendar fields and time_t, and between UTC and local time, live here and nowhere else.

#include <cstdint>
#include <ctime>
#include <string>

#include "core/util/SystemTime.h"

// Two 32-bit halves, low first, as on disk.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

inline constexpr int64_t kFileTimeTicksPerSecond = 10'000'000;
// Ticks from 1601-01-01 to 1970-01-01.
inline constexpr int64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;

constexpr int64_t fileTimeTicks(const FILETIME& t)
{
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

constexpr FILETIME fileTimeFromTicks(int64_t ticks)
{
    auto bits = static_cast<uint64_t>(ticks);
    return FILETIME { static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32) };
}

// Comparisons order the halves as one unsigned 64-bit number, as the system's comparison did.
bool fileTimeEqual(const FILETIME& a, const FILETIME& b);
bool fileTimeNotEqual(const FILETIME& a, const FILETIME& b);
bool fileTimeGreater(const FILETIME& a, const FILETIME& b);
bool fileTimeLess(const FILETIME& a, const FILETIME& b);
bool fileTimeGreaterOrEqual(const FILETIME& a, const FILETIME& b);
bool fileTimeLessOrEqual(const FILETIME& a, const FILETIME& b);

// a - b in ticks, and in seconds.
int64_t fileTimeDiff(const FILETIME& a, const FILETIME& b);
double fileTimeDiffSeconds(const FILETIME& a, const FILETIME& b);
FILETIME fileTimeAdd(const FILETIME& a, const FILETIME& b);
void fileTimeAddTo(FILETIME& a, const FILETIME& b);
// t + seconds, the seconds' ticks truncated toward zero.
FILETIME fileTimeAddSeconds(double seconds, const FILETIME& t);
// t = (t / step) * step, dividing toward zero; a step of 0 leaves t as it is.
void fileTimeTruncate(FILETIME& t, int64_t step);
void fileTimeCopy(FILETIME& destination, const FILETIME& source);
// No time set.
bool fileTimeIsZero(const FILETIME& t);

// Calendar fields of a file time and back, without any zone shift. fileTimeToSystemTime fails
// for a negative count and computes the day of the week; systemTimeToFileTime ignores the day of
// the week and fails for fields that name no valid date and time of the years 1601 to 30827.
bool fileTimeToSystemTime(const FILETIME& t, SYSTEMTIME& fields);
bool systemTimeToFileTime(const SYSTEMTIME& fields, FILETIME& t);

// UTC <-> local time by the zone rules in force at that moment (TZ, localtime_r / mktime).
// A local time that falls into a daylight-saving gap or overlap is resolved as mktime does.
bool fileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local);
bool localFileTimeToFileTime(const FILETIME& local, FILETIME& utc);
// A UTC file time as local calendar fields; false when either step fails.
bool fileTimeToLocalSystemTime(const FILETIME& utc, SYSTEMTIME& local);

// time_t (seconds since 1970, UTC) <-> UTC file time; sub-second ticks are dropped toward the past.
FILETIME fileTimeFromTimeT(std::time_t seconds);
std::time_t fileTimeToTimeT(const FILETIME& t);

// The current time: UTC, and local (the local clock read as a file time, with no zone shift).
FILETIME fileTimeNowUtc();
FILETIME fileTimeNow();
SYSTEMTIME systemTimeNowUtc();
SYSTEMTIME systemTimeNowLocal();

// "YYYY_MM_DD_hh_mm_ss", the time stamp in folder names such as log and trend entries.
std::wstring timeStampText(const SYSTEMTIME& t);
