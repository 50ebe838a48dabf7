/*
 * Does the arithmetic on file times and converts them to and from calendar fields, Unix seconds
 * and local time. The two halves are joined into one 64-bit count, worked on and split again.
 * Calendar conversions count days from 1601-01-01, while zone conversions go through Unix seconds,
 * because localtime_r and mktime work in these, and carry the sub-second ticks past them. The
 * conversions that can fail return false, and the functions that return the current or a file's
 * time then fall back to UTC.
 */
#include "core/util/FileTime.h"
#include "core/util/FileModifiedTime.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/util/Printf.h"

namespace {

constexpr int64_t kTicksPerDay = 86'400 * kFileTimeTicksPerSecond;
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

constexpr std::chrono::sys_days kFileTimeOrigin { std::chrono::year { kFirstYear } / 1 / 1 };

// Read as unsigned, a count with its top bit set orders after all others; as signed it would come
// before zero.
uint64_t unsignedTicks(const FILETIME& t)
{
    return static_cast<uint64_t>(fileTimeTicks(t));
}

// Division in C++ cuts toward zero, so an inexact quotient of operands with different signs is one
// too high: -7 / 2 gives -3, and this returns -4.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ticksFromUnix(int64_t seconds, int64_t subSecondTicks)
{
    return kFileTimeUnixEpoch + seconds * kFileTimeTicksPerSecond + subSecondTicks;
}

// Seconds since 1970 of a tick count, rounded toward the past, and the ticks left over.
int64_t unixSeconds(int64_t ticks, int64_t& remainder)
{
    // Rounding down keeps the remainder between 0 and 9,999,999 before 1970 too: one tick before
    // the epoch is second -1 with 9,999,999 ticks left.
    int64_t seconds = floorDiv(ticks - kFileTimeUnixEpoch, kFileTimeTicksPerSecond);
    remainder = ticks - ticksFromUnix(seconds, 0);
    return seconds;
}

FILETIME nowUtcTicks()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeFromTicks(ticksFromUnix(now.tv_sec, now.tv_nsec / 100));
}

} // namespace

bool fileTimeEqual(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) == unsignedTicks(b);
}

bool fileTimeNotEqual(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) != unsignedTicks(b);
}

bool fileTimeGreater(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) > unsignedTicks(b);
}

bool fileTimeLess(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) < unsignedTicks(b);
}

bool fileTimeGreaterOrEqual(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) >= unsignedTicks(b);
}

bool fileTimeLessOrEqual(const FILETIME& a, const FILETIME& b)
{
    return unsignedTicks(a) <= unsignedTicks(b);
}

int64_t fileTimeDiff(const FILETIME& a, const FILETIME& b)
{
    // Time stamps are also read from files, where any 64 bits may stand: a difference beyond the
    // range saturates instead of overflowing.
    constexpr uint64_t limit = std::numeric_limits<int64_t>::max();
    // The smaller is taken from the larger in unsigned arithmetic, so the subtraction cannot wrap,
    // and the sign is put on after the limit is applied.
    const uint64_t x = unsignedTicks(a);
    const uint64_t y = unsignedTicks(b);
    if (x >= y) {
        return static_cast<int64_t>(std::min(x - y, limit));
    }
    return -static_cast<int64_t>(std::min(y - x, limit));
}

double fileTimeDiffSeconds(const FILETIME& a, const FILETIME& b)
{
    return static_cast<double>(fileTimeDiff(a, b)) / static_cast<double>(kFileTimeTicksPerSecond);
}

FILETIME fileTimeAdd(const FILETIME& a, const FILETIME& b)
{
    // One operand is a span in ticks; the sum then keeps the other's origin.
    return fileTimeFromTicks(fileTimeTicks(a) + fileTimeTicks(b));
}

void fileTimeAddTo(FILETIME& a, const FILETIME& b)
{
    a = fileTimeAdd(a, b);
}

FILETIME fileTimeAddSeconds(double seconds, const FILETIME& t)
{
    // 1.5 s becomes 15,000,000 ticks; a fraction of a tick is dropped for negative seconds too,
    // moving toward zero.
    auto ticks = static_cast<int64_t>(std::trunc(seconds * static_cast<double>(kFileTimeTicksPerSecond)));
    return fileTimeFromTicks(fileTimeTicks(t) + ticks);
}

void fileTimeTruncate(FILETIME& t, int64_t step)
{
    // A step of 0 would divide by zero; there is nothing to round to, so the time stays.
    if (step != 0) {
        // With a step of 10,000,000 (one second), 25,000,000 ticks become 20,000,000.
        t = fileTimeFromTicks((fileTimeTicks(t) / step) * step);
    }
}

void fileTimeCopy(FILETIME& destination, const FILETIME& source)
{
    destination = source;
}

bool fileTimeIsZero(const FILETIME& t)
{
    return t.dwLowDateTime == 0 && t.dwHighDateTime == 0;
}

bool fileTimeToSystemTime(const FILETIME& t, SYSTEMTIME& fields)
{
    using namespace std::chrono;
    int64_t ticks = fileTimeTicks(t);
    // A negative count would give negative remainders, which the unsigned fields cannot hold.
    if (ticks < 0) {
        return false;
    }
    sys_days day = kFileTimeOrigin + days { ticks / kTicksPerDay };
    year_month_day date { day };
    // Ticks below a millisecond are lost here, so a trip through the calendar fields and back does
    // not restore them.
    int64_t milliseconds = (ticks % kTicksPerDay) / kTicksPerMillisecond;
    fields.wYear = static_cast<uint16_t>(static_cast<int>(date.year()));
    fields.wMonth = static_cast<uint16_t>(static_cast<unsigned>(date.month()));
    fields.wDay = static_cast<uint16_t>(static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0 to Saturday as 6.
    fields.wDayOfWeek = static_cast<uint16_t>(weekday { day }.c_encoding());
    fields.wHour = static_cast<uint16_t>(milliseconds / 3'600'000);
    fields.wMinute = static_cast<uint16_t>(milliseconds / 60'000 % 60);
    fields.wSecond = static_cast<uint16_t>(milliseconds / 1000 % 60);
    fields.wMilliseconds = static_cast<uint16_t>(milliseconds % 1000);
    return true;
}

bool systemTimeToFileTime(const SYSTEMTIME& fields, FILETIME& t)
{
    using namespace std::chrono;
    year_month_day date { year { fields.wYear }, month { fields.wMonth }, day { fields.wDay } };
    // date.ok() refuses days such as 30 February. The last year allowed is the last that fits
    // completely: a signed 64-bit tick count runs out during 30828.
    if (fields.wYear < kFirstYear || fields.wYear > kLastYear || !date.ok() || fields.wHour > 23 || fields.wMinute > 59
        || fields.wSecond > 59 || fields.wMilliseconds > 999) {
        return false;
    }
    int64_t dayCount = (sys_days { date } - kFileTimeOrigin).count();
    // At most 86,399,999, so int arithmetic is enough; only the products with the tick constants
    // need 64 bits.
    int64_t milliseconds = ((fields.wHour * 60 + fields.wMinute) * 60 + fields.wSecond) * 1000 + fields.wMilliseconds;
    t = fileTimeFromTicks(dayCount * kTicksPerDay + milliseconds * kTicksPerMillisecond);
    return true;
}

bool fileTimeToLocalFileTime(const FILETIME& utc, FILETIME& local)
{
    if (fileTimeTicks(utc) < 0) {
        return false;
    }
    int64_t remainder = 0;
    std::time_t seconds = unixSeconds(fileTimeTicks(utc), remainder);
    std::tm fields {};
    if (localtime_r(&seconds, &fields) == nullptr) {
        return false;
    }
    // The offset in force at that moment is added to the full tick count, so the sub-second part
    // survives. One hour east of UTC adds 36,000,000,000 ticks.
    local = fileTimeFromTicks(fileTimeTicks(utc) + fields.tm_gmtoff * kFileTimeTicksPerSecond);
    return true;
}

bool localFileTimeToFileTime(const FILETIME& local, FILETIME& utc)
{
    SYSTEMTIME wall;
    if (!fileTimeToSystemTime(local, wall)) {
        return false;
    }
    std::tm fields {};
    // tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
    fields.tm_year = wall.wYear - 1900;
    fields.tm_mon = wall.wMonth - 1;
    fields.tm_mday = wall.wDay;
    fields.tm_hour = wall.wHour;
    fields.tm_min = wall.wMinute;
    fields.tm_sec = wall.wSecond;
    // Negative lets mktime find out from the zone rules whether daylight-saving time applies.
    fields.tm_isdst = -1;
    // -1 is also a valid second (1969-12-31 23:59:59 UTC): only an untouched weekday marks a failure.
    fields.tm_wday = -1;
    std::time_t seconds = mktime(&fields);
    if (seconds == -1 && fields.tm_wday == -1) {
        return false;
    }
    int64_t remainder = 0;
    // mktime knows whole seconds only. The fraction is taken from the local ticks and not from
    // wall, whose milliseconds would lose the finest digits.
    unixSeconds(fileTimeTicks(local), remainder);
    utc = fileTimeFromTicks(ticksFromUnix(seconds, remainder));
    return true;
}

bool fileTimeToLocalSystemTime(const FILETIME& utc, SYSTEMTIME& local)
{
    FILETIME localTime;
    return fileTimeToLocalFileTime(utc, localTime) && fileTimeToSystemTime(localTime, local);
}

FILETIME fileTimeFromTimeT(std::time_t seconds)
{
    return fileTimeFromTicks(ticksFromUnix(seconds, 0));
}

std::time_t fileTimeToTimeT(const FILETIME& t)
{
    int64_t remainder = 0;
    return unixSeconds(fileTimeTicks(t), remainder);
}

FILETIME fileTimeNowUtc()
{
    return nowUtcTicks();
}

FILETIME fileTimeNow()
{
    FILETIME utc = nowUtcTicks();
    FILETIME local;
    // If the zone conversion fails, the UTC time is returned unshifted.
    return fileTimeToLocalFileTime(utc, local) ? local : utc;
}

SYSTEMTIME systemTimeNowUtc()
{
    SYSTEMTIME fields;
    fileTimeToSystemTime(fileTimeNowUtc(), fields);
    return fields;
}

SYSTEMTIME systemTimeNowLocal()
{
    SYSTEMTIME fields;
    fileTimeToSystemTime(fileTimeNow(), fields);
    return fields;
}

FILETIME fileModifiedTime(const std::filesystem::path& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0) {
        // Any failure of stat ends here, a refused access as well as a missing file.
        return fileTimeNow();
    }
    FILETIME utc = fileTimeFromTicks(ticksFromUnix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec / 100));
    FILETIME local;
    return fileTimeToLocalFileTime(utc, local) ? local : utc;
}

std::wstring timeStampText(const SYSTEMTIME& t)
{
    // Zero padding gives fixed widths, so names sort by time: 7 March 2024, 09:05:02 becomes
    // 2024_03_07_09_05_02.
    return printfText(
        std::wstring_view(L"%04d_%02d_%02d_%02d_%02d_%02d"), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}
