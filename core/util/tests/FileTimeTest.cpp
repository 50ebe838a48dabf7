/*
 * Checks the time functions built on FILETIME, a 64-bit count of 100 ns ticks since 1601 held in
 * two 32-bit halves. The tests go from the halves and tick arithmetic to calendar fields, time_t
 * and text, and then to local time. Most expected values are built from calendar fields through
 * ticksOf, so systemTimeToFileTime is also under test wherever that helper appears. Tests that
 * depend on a time zone use the BerlinTime fixture, which sets TZ for the whole process and puts
 * it back.
 */
#include "core/util/FileTime.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "core/util/FileModifiedTime.h"
#include "testing/TempDir.h"
#include "testing/FileTimeSecond.h"

namespace {

using testing_support::kSecond;
constexpr int64_t kHour = 3600 * kSecond;

FILETIME at(int64_t ticks)
{
    return fileTimeFromTicks(ticks);
}

// Reads the fields as they stand, with no zone shift, so it serves for UTC and local times alike.
// Fields that name no time fail the calling test here.
int64_t ticksOf(const SYSTEMTIME& t)
{
    FILETIME f;
    EXPECT_TRUE(systemTimeToFileTime(t, f));
    return fileTimeTicks(f);
}

// Runs a test in a zone with daylight saving time (the rules of Central Europe, spelt as a POSIX
// rule so no zone database is needed) and restores the caller's zone afterwards.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied because setenv may invalidate the pointer from getenv. An empty
        // optional means TZ was not set, which TearDown must tell apart from a TZ set to an empty
        // text.
        if (const char* tz = std::getenv("TZ")) {
            saved_ = tz;
        }
        // POSIX counts offsets westward, so -1 is one hour ahead of UTC. M3.5.0 is the last Sunday
        // of March, at the default 02:00, and M10.5.0/3 the last Sunday of October at 03:00, both
        // in the local time valid before the change.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    void TearDown() override
    {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

} // namespace

TEST(FileTime, HalvesAreLowFirst)
{
    FILETIME t = at(0x0123456789ABCDEF);
    EXPECT_EQ(t.dwLowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(t.dwHighDateTime, 0x01234567u);
    EXPECT_EQ(fileTimeTicks(t), 0x0123456789ABCDEF);
    // A negative count survives the trip through the two unsigned halves.
    EXPECT_EQ(fileTimeTicks(at(-25)), -25);
}

TEST(FileTime, Comparisons)
{
    // Both stamps share the high half and differ by one tick in the low half, so the low half has
    // to decide.
    FILETIME early = at(0x1'0000'0000);
    FILETIME late = at(0x1'0000'0001);
    EXPECT_TRUE(fileTimeLess(early, late));
    EXPECT_TRUE(fileTimeLessOrEqual(early, late));
    EXPECT_TRUE(fileTimeGreater(late, early));
    EXPECT_TRUE(fileTimeGreaterOrEqual(late, late));
    EXPECT_FALSE(fileTimeGreater(late, late));
    EXPECT_TRUE(fileTimeEqual(late, late));
    EXPECT_TRUE(fileTimeNotEqual(early, late));
    // The high half decides before the low half.
    EXPECT_TRUE(fileTimeLess(FILETIME { 0xFFFFFFFF, 1 }, FILETIME { 0, 2 }));
}

TEST(FileTime, Arithmetic)
{
    FILETIME a = at(100 * kSecond + 5);
    FILETIME b = at(40 * kSecond);
    EXPECT_EQ(fileTimeDiff(a, b), 60 * kSecond + 5);
    EXPECT_EQ(fileTimeDiff(b, a), -(60 * kSecond + 5));
    // The five extra ticks of 100 ns are the 0.0000005 seconds behind the minute.
    EXPECT_DOUBLE_EQ(fileTimeDiffSeconds(b, a), -60.0000005);
    // Stamps from a damaged file: the difference saturates.
    const FILETIME latest { 0xFFFFFFFF, 0xFFFFFFFF };
    // The true difference is 2^64 - 1, too large for a signed 64-bit result. The lower end is the
    // negated maximum, so the result keeps its size when the arguments are swapped.
    EXPECT_EQ(fileTimeDiff(latest, FILETIME {}), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(fileTimeDiff(FILETIME {}, latest), -std::numeric_limits<int64_t>::max());
    // The first stamp is 2^63 ticks, negative if read as signed, yet the distance of 2^32 fits and
    // must come out exactly.
    EXPECT_EQ(fileTimeDiff(FILETIME { 0, 0x80000000 }, FILETIME { 0, 0x7FFFFFFF }), int64_t(1) << 32);
    EXPECT_EQ(fileTimeTicks(fileTimeAdd(a, b)), 140 * kSecond + 5);
    fileTimeAddTo(a, b);
    EXPECT_EQ(fileTimeTicks(a), 140 * kSecond + 5);

    FILETIME copy;
    fileTimeCopy(copy, a);
    EXPECT_TRUE(fileTimeEqual(copy, a));
    EXPECT_TRUE(fileTimeIsZero(FILETIME {}));
    EXPECT_FALSE(fileTimeIsZero(FILETIME { 0, 1 }));
    EXPECT_FALSE(fileTimeIsZero(FILETIME { 1, 0 }));
}

TEST(FileTime, AddSecondsTruncatesTowardZero)
{
    // 0.00000019 seconds are 1.9 ticks and count as 1; the negative twin gives -1, not -2.
    const std::pair<double, int64_t> cases[]
        = { { 1.5, 15'000'000 }, { 0.00000019, 1 }, { -0.00000019, -1 }, { -2.0, -20'000'000 }, { 0.0, 0 } };
    for (auto [seconds, ticks] : cases) {
        EXPECT_EQ(fileTimeTicks(fileTimeAddSeconds(seconds, at(1000 * kSecond))), 1000 * kSecond + ticks) << seconds;
    }
}

TEST(FileTime, TruncateDividesTowardZero)
{
    // -25 in steps of 10 goes to -20, toward zero, not down to -30. A step of 0 leaves the time
    // unchanged.
    const struct {
        int64_t ticks, step, result;
    } cases[] = { { 25, 10, 20 }, { -25, 10, -20 }, { 20, 10, 20 }, { 9, 10, 0 },
        { kHour + 59 * kSecond, kHour, kHour }, { 25, 0, 25 } };
    for (const auto& c : cases) {
        FILETIME t = at(c.ticks);
        fileTimeTruncate(t, c.step);
        EXPECT_EQ(fileTimeTicks(t), c.result) << c.ticks << " / " << c.step;
    }
}

TEST(FileTime, CalendarFieldsWithoutZoneShift)
{
    SYSTEMTIME t;
    // The added 1,239,999 ticks are 123.9999 ms. The fields hold whole milliseconds, so 123
    // remains and the way back yields 1,230,000 ticks.
    ASSERT_TRUE(fileTimeToSystemTime(at(133536879300000000 + 1'239'999), t));
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(t.wHour, 13);
    EXPECT_EQ(t.wMinute, 45);
    EXPECT_EQ(t.wSecond, 30);
    EXPECT_EQ(t.wMilliseconds, 123);
    EXPECT_EQ(ticksOf(t), 133536879300000000 + 1'230'000);

    // Tick 0 is the start of 1601, the earliest time that has calendar fields; one tick earlier is
    // refused below.
    ASSERT_TRUE(fileTimeToSystemTime(at(0), t));
    EXPECT_EQ(t.wYear, 1601);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wDayOfWeek, 1); // Monday
    EXPECT_EQ(ticksOf(makeSystemTime(1970, 1, 1, 0, 0, 0)), kFileTimeUnixEpoch);
    // The last millisecond of the last year accepted; year 30828 is among the rejected fields in
    // the next test.
    EXPECT_EQ(ticksOf(makeSystemTime(30827, 12, 31, 23, 59, 59, 999)), 9'223'149'887'999'990'000);

    EXPECT_FALSE(fileTimeToSystemTime(at(-1), t));
}

TEST(FileTime, RejectsCalendarFieldsThatNameNoTime)
{
    const SYSTEMTIME invalid[] = {
        makeSystemTime(2023, 2, 29, 0, 0, 0),
        makeSystemTime(2024, 13, 1, 0, 0, 0),
        makeSystemTime(2024, 0, 1, 0, 0, 0),
        makeSystemTime(2024, 4, 31, 0, 0, 0),
        makeSystemTime(2024, 1, 0, 0, 0, 0),
        makeSystemTime(2024, 1, 1, 24, 0, 0),
        makeSystemTime(2024, 1, 1, 0, 60, 0),
        makeSystemTime(2024, 1, 1, 0, 0, 60),
        makeSystemTime(2024, 1, 1, 0, 0, 0, 1000),
        makeSystemTime(1600, 12, 31, 0, 0, 0),
        makeSystemTime(30828, 1, 1, 0, 0, 0),
    };
    for (const SYSTEMTIME& t : invalid) {
        // A recognisable value, to show that a failed conversion leaves its output untouched.
        FILETIME f = at(77);
        EXPECT_FALSE(systemTimeToFileTime(t, f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour;
        EXPECT_EQ(fileTimeTicks(f), 77);
    }
}

TEST(FileTime, TimeTConversions)
{
    EXPECT_EQ(fileTimeTicks(fileTimeFromTimeT(0)), kFileTimeUnixEpoch);
    EXPECT_EQ(fileTimeTicks(fileTimeFromTimeT(1709214330)), 133536879300000000);
    // One tick short of the next second still belongs to the second that has begun.
    EXPECT_EQ(fileTimeToTimeT(at(133536879300000000 + 9'999'999)), 1709214330);
    // Half a second before 1970 belongs to the second -1.
    EXPECT_EQ(fileTimeToTimeT(at(kFileTimeUnixEpoch - 5'000'000)), -1);
}

TEST(FileTime, TimeStampTextPadsEveryField)
{
    // The 999 milliseconds are dropped without rounding the second up to 10.
    EXPECT_EQ(timeStampText(makeSystemTime(2024, 3, 7, 5, 4, 9, 999)), L"2024_03_07_05_04_09");
    EXPECT_EQ(timeStampText(makeSystemTime(987, 12, 31, 23, 59, 58)), L"0987_12_31_23_59_58");
}

TEST_F(BerlinTime, UtcToLocalFollowsDaylightSaving)
{
    const struct {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    } cases[] = {
        { makeSystemTime(2024, 1, 15, 12, 0, 0), makeSystemTime(2024, 1, 15, 13, 0, 0) },
        { makeSystemTime(2024, 7, 15, 12, 0, 0), makeSystemTime(2024, 7, 15, 14, 0, 0) },
        // Clocks go forward at 01:00 UTC on the last Sunday of March ...
        { makeSystemTime(2024, 3, 31, 0, 59, 59, 999), makeSystemTime(2024, 3, 31, 1, 59, 59, 999) },
        { makeSystemTime(2024, 3, 31, 1, 0, 0), makeSystemTime(2024, 3, 31, 3, 0, 0) },
        // ... and back at 01:00 UTC on the last Sunday of October.
        { makeSystemTime(2024, 10, 27, 0, 59, 59), makeSystemTime(2024, 10, 27, 2, 59, 59) },
        { makeSystemTime(2024, 10, 27, 1, 0, 0), makeSystemTime(2024, 10, 27, 2, 0, 0) },
        { makeSystemTime(2024, 12, 31, 23, 30, 0), makeSystemTime(2025, 1, 1, 0, 30, 0) },
    };
    for (const auto& c : cases) {
        // A local FILETIME has no zone mark of its own: it is the tick count whose plain calendar
        // fields read as the local clock. It can therefore be compared with ticksOf of the
        // expected local fields.
        FILETIME utc = at(ticksOf(c.utc));
        FILETIME local;
        ASSERT_TRUE(fileTimeToLocalFileTime(utc, local));
        EXPECT_EQ(fileTimeTicks(local), ticksOf(c.local)) << c.utc.wMonth << "/" << c.utc.wDay << " " << c.utc.wHour;

        SYSTEMTIME localFields;
        ASSERT_TRUE(fileTimeToLocalSystemTime(utc, localFields));
        EXPECT_EQ(ticksOf(localFields), ticksOf(c.local));
    }
}

TEST_F(BerlinTime, LocalRoundTripOverAYear)
{
    // Every 97 minutes and a few ticks through 2024, so both changes and odd sub-seconds are met.
    const int64_t start = ticksOf(makeSystemTime(2024, 1, 1, 0, 0, 0));
    const int64_t end = ticksOf(makeSystemTime(2025, 1, 1, 0, 0, 0));
    // The UTC hours from 00:00 to 02:00 both read as 02:00 to 03:00 on the local clock: the first
    // in summer time, the second after the change. The range is half-open, so 02:00 UTC itself
    // must convert back exactly.
    const int64_t overlapStart = ticksOf(makeSystemTime(2024, 10, 27, 0, 0, 0));
    const int64_t overlapEnd = ticksOf(makeSystemTime(2024, 10, 27, 1, 0, 0)) + kHour;
    for (int64_t ticks = start; ticks < end; ticks += 97 * 60 * kSecond + 1'234'567) {
        FILETIME local;
        ASSERT_TRUE(fileTimeToLocalFileTime(at(ticks), local));
        FILETIME back;
        ASSERT_TRUE(localFileTimeToFileTime(local, back));
        if (ticks >= overlapStart && ticks < overlapEnd) {
            // The repeated local hour names two instants an hour apart; either is an answer.
            int64_t d = fileTimeTicks(back) - ticks;
            EXPECT_TRUE(d == 0 || d == kHour || d == -kHour) << ticks;
        } else {
            EXPECT_EQ(fileTimeTicks(back), ticks) << ticks;
        }
    }
}

TEST_F(BerlinTime, LocalTimeInTheRepeatedHourMapsToOneOfItsInstants)
{
    FILETIME utc;
    // 02:30 occurs twice that night, at 00:30 UTC in summer time and at 01:30 UTC in standard
    // time.
    ASSERT_TRUE(localFileTimeToFileTime(at(ticksOf(makeSystemTime(2024, 10, 27, 2, 30, 0))), utc));
    int64_t first = ticksOf(makeSystemTime(2024, 10, 27, 0, 30, 0));
    EXPECT_TRUE(fileTimeTicks(utc) == first || fileTimeTicks(utc) == first + kHour);
}

TEST_F(BerlinTime, NowIsTheLocalClock)
{
    FILETIME localOfUtcNow;
    ASSERT_TRUE(fileTimeToLocalFileTime(fileTimeNowUtc(), localOfUtcNow));
    FILETIME now = fileTimeNow();
    // The clock is read more than once, so a few seconds are allowed. UTC taken for local time
    // would be off by at least an hour in this zone and still fail.
    EXPECT_LT(std::abs(fileTimeDiff(now, localOfUtcNow)), 5 * kSecond);

    SYSTEMTIME wall = systemTimeNowLocal();
    EXPECT_LT(std::abs(ticksOf(wall) - fileTimeTicks(now)), 5 * kSecond);
    SYSTEMTIME utcWall = systemTimeNowUtc();
    EXPECT_LT(std::abs(ticksOf(utcWall) - fileTimeTicks(fileTimeNowUtc())), 5 * kSecond);
}

TEST_F(BerlinTime, ModifiedTimeIsLocal)
{
    testing_support::TempDir dir;
    auto file = dir / "f.bin";
    testing_support::writeBytes(file, { 1, 2, 3 });
    // 2024-07-15 12:00:00.25 UTC.
    timespec times[2] = { { 1721044800, 250'000'000 }, { 1721044800, 250'000'000 } };
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    EXPECT_EQ(fileTimeTicks(fileModifiedTime(file)), ticksOf(makeSystemTime(2024, 7, 15, 14, 0, 0, 250)));

    // A file that does not exist gets the current local time instead of an error or a zero stamp.
    FILETIME missing = fileModifiedTime(dir / "absent");
    EXPECT_LT(std::abs(fileTimeDiff(missing, fileTimeNow())), 5 * kSecond);
}
