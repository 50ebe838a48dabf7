/*
 * Choosing which results become slices, and ordering the chosen ones along the third axis, are
 * tested on plain numbers without a canvas.
 */
#include <gtest/gtest.h>

#include "graph/model/CascadeSet.h"

TEST(CascadeSetTest, PicksSpreadEvenly)
{
    // 100 results over 32 slices give a step of 3, so 0, 3 ... 99 are 34 picks: the slice count is
    // a guide, not a limit.
    const std::vector<int> hundred = cascadePicks(0, 99, 32);
    ASSERT_EQ(hundred.size(), 34u);
    EXPECT_EQ(hundred[1], 3);
    EXPECT_EQ(hundred[32], 96);
    EXPECT_EQ(hundred.back(), 99);
    EXPECT_EQ(cascadePicks(0, 19, 32).size(), 20u) << "fewer results than slices: every one";
    EXPECT_EQ(cascadePicks(0, 39, 8), (std::vector<int> { 0, 5, 10, 15, 20, 25, 30, 39 })) << "the last in place of 35";
    EXPECT_EQ(cascadePicks(5, 5, 32), (std::vector<int> { 5 }));
    EXPECT_EQ(cascadePicks(0, 9, 0), (std::vector<int> { 9 })) << "a slice count of 0 counts as 1: the last result";
    EXPECT_TRUE(cascadePicks(3, 2, 32).empty());
}

TEST(CascadeSetTest, RangingSortsByTheThirdAxis)
{
    std::vector<CascadeEntry> entries(3);
    entries[0] = { 30.0, 20.0, 2, {} };
    entries[1] = { 10.0, 25.0, 0, {} };
    entries[2] = { 20.0, 15.0, 1, {} };
    std::vector<double> z;
    ValueRange full;
    // The calls share entries and z: z is refilled each time, and a later call must cope with the
    // order the earlier one left.
    rangeCascade(entries, CascadeAxis::Speed, 100.0, z, full);
    EXPECT_EQ(z, (std::vector<double> { 15.0, 20.0, 25.0 }));
    EXPECT_DOUBLE_EQ(full.high, 25.0);
    rangeCascade(entries, CascadeAxis::Number, 100.0, z, full);
    EXPECT_EQ(z, (std::vector<double> { 0.0, 1.0, 2.0 }));
    EXPECT_EQ(full, (ValueRange { 0.0, 2.0 }));
    rangeCascade(entries, CascadeAxis::Time, 100.0, z, full);
    EXPECT_EQ(z, (std::vector<double> { 10.0, 20.0, 30.0 }));
    // For time the full range ends at the 100 passed in, not at the latest entry, 30.
    EXPECT_EQ(full, (ValueRange { 0.0, 100.0 }));
}
