/*
 * Checks that a cursor accepts only whole length ratios and offers every ratio-th raw position.
 */
#include "signal/filter/SampleCursor.h"

#include <gtest/gtest.h>

TEST(SampleCursor, NeedsAWholeRatio)
{
    uint32_t position = 0;
    SampleCursor cursor;
    // 1000 / 300 leaves a remainder, and an output length of 0 has no ratio, so both are refused.
    EXPECT_FALSE(cursor.init(1000, 300, &position));
    EXPECT_FALSE(cursor.init(1000, 0, &position));
    ASSERT_TRUE(cursor.init(16, 4, &position));
    EXPECT_EQ(cursor.ratio(), 4u);
}

TEST(SampleCursor, OffersEveryRatioThPosition)
{
    struct Case {
        uint32_t rawLength;
        uint32_t outputLength;
    };
    for (const Case c : { Case { 16, 4 }, Case { 16, 16 }, Case { 15, 5 }, Case { 24, 4 } }) {
        uint32_t position = 0;
        SampleCursor cursor;
        ASSERT_TRUE(cursor.init(c.rawLength, c.outputLength, &position));
        const uint32_t ratio = c.rawLength / c.outputLength;
        std::vector<uint32_t> offered;
        // The cursor watches this variable through the pointer given to init(), so the loop
        // advances it directly. For 15 / 5 the offered positions are 0, 3, 6, 9 and 12.
        for (; position < c.rawLength; ++position) {
            if (cursor.hasSample()) {
                offered.push_back(position);
                EXPECT_EQ(cursor.outputIndex(), position / ratio);
            }
        }
        ASSERT_EQ(offered.size(), c.outputLength) << c.rawLength << "/" << c.outputLength;
        for (uint32_t i = 0; i < c.outputLength; ++i) {
            EXPECT_EQ(offered[i], i * ratio);
        }
    }
}
