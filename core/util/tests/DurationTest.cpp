/*
 * Checks how a tick count is split into clock fields and how seconds are sorted into four classes.
 */
#include "core/util/Duration.h"
#include "testing/FileTimeSecond.h"

#include <gtest/gtest.h>

namespace {
constexpr int64_t kMs = 10'000;
using testing_support::kSecond;
} // namespace

TEST(Duration, SplitsIntoClockFields)
{
    // The 9,999 ticks are one short of a further millisecond and must be dropped, not rounded up.
    int64_t d = 3600 * kSecond + 2 * 60 * kSecond + 3 * kSecond + 4 * kMs + 9'999;
    DurationParts parts = splitDuration(d);
    EXPECT_EQ(parts.hours, 1);
    EXPECT_EQ(parts.minutes, 2);
    EXPECT_EQ(parts.seconds, 3);
    EXPECT_EQ(parts.milliseconds, 4);

    DurationHms hms = splitDurationHms(d);
    EXPECT_EQ(hms.hours, 1);
    EXPECT_EQ(hms.minutes, 2);
    EXPECT_EQ(hms.seconds, 3);
}

TEST(Duration, HoursAreNotWrappedAtADay)
{
    // 50 hours stay 50 instead of becoming two days and 2 hours.
    DurationHms hms = splitDurationHms(50 * 3600 * kSecond + 59 * kSecond);
    EXPECT_EQ(hms.hours, 50);
    EXPECT_EQ(hms.minutes, 0);
    EXPECT_EQ(hms.seconds, 59);
}

TEST(Duration, ClassBoundaries)
{
    // A limit belongs to the class above it: 59.9 is class 1, 60.0 is class 2.
    const std::pair<double, int> cases[]
        = { { 0.0, 0 }, { 0.999, 0 }, { 1.0, 1 }, { 59.9, 1 }, { 60.0, 2 }, { 3599.9, 2 }, { 3600.0, 3 }, { 1e9, 3 } };
    for (auto [seconds, cls] : cases) {
        EXPECT_EQ(durationClass(seconds), cls) << seconds;
    }
}
