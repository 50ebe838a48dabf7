#include "signal/filter/SampleCursor.h"

#include <gtest/gtest.h>

TEST(SampleCursor, NeedsAWholeRatio)
{
    SampleCursor cursor;
    EXPECT_FALSE(cursor.init(1000, 300));
    EXPECT_FALSE(cursor.init(1000, 0));
    ASSERT_TRUE(cursor.init(16, 4));
    EXPECT_EQ(cursor.ratio(), 4u);
    std::vector<uint32_t> offered;
    for (uint32_t position = 0; position < 16; ++position) {
        if (cursor.hasSample()) {
            offered.push_back(position);
            EXPECT_EQ(cursor.outputIndex(), position / 4);
        }
        cursor.advance();
    }
    EXPECT_EQ(offered, (std::vector<uint32_t> { 0, 4, 8, 12 }));
}
