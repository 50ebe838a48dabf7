#include "core/util/DiskSpace.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "testing/TempDir.h"

TEST(DiskSpace, FiguresOfARealVolumeAgree)
{
    testing_support::TempDir dir;
    DiskSpace space;
    ASSERT_TRUE(diskSpace(dir.path(), space));
    EXPECT_GT(space.totalGiB, 0.0);
    EXPECT_GE(space.freeGiB, 0.0);
    EXPECT_LE(space.freeGiB, space.totalGiB);
    EXPECT_DOUBLE_EQ(space.usedGiB, space.totalGiB - space.freeGiB);
    EXPECT_DOUBLE_EQ(space.freePercent + space.usedPercent, 100.0);

    int freePercent = diskFreePercent(dir.path());
    EXPECT_GE(freePercent, 0);
    EXPECT_LE(freePercent, 100);
    // Truncation may leave the integer one below the exact figure, and space may change between calls.
    EXPECT_NEAR(freePercent, space.freePercent, 2.0);
    EXPECT_EQ(diskUsedPercent(dir.path()), 100 - diskFreePercent(dir.path()));
    // Space may change between calls.
    EXPECT_NEAR(static_cast<double>(diskFreeBytes(dir.path())) / 1073741824.0, space.freeGiB, 0.5);
}

// The used share as disc tools show it: the blocks reserved for the system are left out of the size,
// which on a volume with a large reserve is the difference between "half full" and "nearly full".
TEST(DiskSpace, TheUsedShareLeavesTheSystemsReserveOut)
{
    testing_support::TempDir dir;
    struct statvfs info { };
    ASSERT_EQ(statvfs(dir.path().c_str(), &info), 0);
    const double used = static_cast<double>(info.f_blocks - info.f_bfree);
    const double usedPercent = used * 100.0 / (used + static_cast<double>(info.f_bavail));
    // Truncation and files written between the calls.
    EXPECT_NEAR(diskUsedPercent(dir.path()), std::ceil(usedPercent), 2.0);
    DiskSpace space;
    ASSERT_TRUE(diskSpace(dir.path(), space));
    EXPECT_NEAR(space.usedPercent, usedPercent, 1.0);
    EXPECT_NEAR(space.totalGiB, (used + static_cast<double>(info.f_bavail)) * info.f_frsize / 1073741824.0, 0.5);
}

TEST(DiskSpace, AnUnreadableVolumeIsNotReportedFull)
{
    testing_support::TempDir dir;
    auto missing = dir / "no/such/folder";
    DiskSpace space;
    space.totalGiB = 5;
    EXPECT_FALSE(diskSpace(missing, space));
    EXPECT_EQ(space.totalGiB, 0.0);
    EXPECT_EQ(space.usedPercent, 0.0);
    EXPECT_EQ(diskFreePercent(missing), 100);
    EXPECT_EQ(diskUsedPercent(missing), 0);
    EXPECT_EQ(diskFreeBytes(missing), std::numeric_limits<uint64_t>::max());
}
