#include "core/util/DiskSpace.h"

#include <gtest/gtest.h>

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
