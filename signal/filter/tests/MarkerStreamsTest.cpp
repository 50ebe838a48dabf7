#include "signal/filter/MarkerStreams.h"

#include "signal/filter/DecimationStage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t markerBlockLength = 256;

struct Marks {
    Marks()
        : trigger(markerBlockLength, 0)
        , tacho(markerBlockLength, 0)
        , samples(markerBlockLength, 0.0)
    {
        root.setHeader(nullptr, FilterSpec {}, 0, 0, samples.data(), markerBlockLength);
        once.init(root);
        twice.init(once);
        streams.init(trigger.data(), tacho.data(), markerBlockLength);
    }

    // A block without marks.
    void nextBlock()
    {
        std::fill(trigger.begin(), trigger.end(), 0);
        std::fill(tacho.begin(), tacho.end(), 0);
        streams.advance();
    }

    std::vector<uint8_t> trigger;
    std::vector<uint8_t> tacho;
    std::vector<double> samples;
    FilterStage root;
    DecimationStage once;
    DecimationStage twice;
    MarkerStreams streams;
};

} // namespace

TEST(MarkerStreams, DelaysAndDecimatesWithTheChain)
{
    Marks marks;
    const uint8_t* trigger = nullptr;
    const uint8_t* tacho = nullptr;
    marks.streams.streamsFor(marks.twice, trigger, tacho);
    // Delay 43 * 3 = 129, then 4 input samples per output sample.
    marks.trigger[10] = 1; // 10 + 129 < 256: same block, output 139 / 4
    marks.trigger[200] = 1; // 200 + 129 >= 256: next block, output (329 - 256) / 4
    marks.tacho[5] = 7;
    marks.streams.advance();
    for (uint32_t j = 0; j < 64; ++j) {
        EXPECT_EQ(trigger[j], j == 139 / 4 ? 1 : 0) << j;
        EXPECT_EQ(tacho[j], j == 134 / 4 ? 7 : 0) << j;
    }
    marks.nextBlock();
    for (uint32_t j = 0; j < 64; ++j) {
        EXPECT_EQ(trigger[j], j == (329 - 256) / 4 ? 1 : 0) << j;
    }
    EXPECT_FALSE(marks.streams.anyCollision());
}

TEST(MarkerStreams, SharesStreamsAndReadsRawMarksWithoutFiltering)
{
    Marks marks;
    const uint8_t* trigger = nullptr;
    const uint8_t* tacho = nullptr;
    marks.streams.streamsFor(marks.root, trigger, tacho);
    EXPECT_EQ(trigger, marks.trigger.data());
    EXPECT_EQ(tacho, marks.tacho.data());
    const uint8_t* first = nullptr;
    const uint8_t* again = nullptr;
    marks.streams.streamsFor(marks.once, first, tacho);
    marks.streams.streamsFor(marks.once, again, tacho);
    EXPECT_EQ(first, again);
    marks.streams.streamsFor(marks.twice, again, tacho);
    EXPECT_NE(first, again);
}

TEST(MarkerStreams, KeepsTheFirstOfTwoTachoMarksAndReportsTheCollision)
{
    Marks marks;
    const uint8_t* trigger = nullptr;
    const uint8_t* tacho = nullptr;
    marks.streams.streamsFor(marks.twice, trigger, tacho);
    // Samples 3 and 5 delayed by 129 fall into output 33 together.
    marks.tacho[3] = 2;
    marks.tacho[5] = 9;
    marks.streams.advance();
    EXPECT_EQ(tacho[33], 2);
    EXPECT_TRUE(marks.streams.anyCollision());
    EXPECT_TRUE(marks.streams.anyCollisionInBlock());
    marks.nextBlock();
    EXPECT_TRUE(marks.streams.anyCollision());
    EXPECT_FALSE(marks.streams.anyCollisionInBlock());
}

TEST(MarkerDecimator, CarriedMarksTakeTheNextFreeSampleAcrossBlocks)
{
    std::vector<uint8_t> input(16, 0);
    MarkerDecimator decimator(input.data(), 16, 4, true);
    // Three marks in output sample 1 and one in sample 2: the second waits for sample 2, which
    // pushes sample 2's own mark to 3; the third is dropped, as one mark is held at most.
    input[4] = input[5] = input[6] = 1;
    input[8] = 2;
    decimator.decimate();
    EXPECT_EQ(std::vector<uint8_t>(decimator.output(), decimator.output() + 4), (std::vector<uint8_t>{0, 1, 1, 2}));
    EXPECT_TRUE(decimator.collisionInBlock());
    EXPECT_FALSE(decimator.pending());

    // Two marks in the last sample: the second is pending at the block's end and opens the next.
    std::fill(input.begin(), input.end(), 0);
    input[13] = input[14] = 1;
    decimator.decimate();
    EXPECT_EQ(std::vector<uint8_t>(decimator.output(), decimator.output() + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
    EXPECT_TRUE(decimator.pending());

    std::fill(input.begin(), input.end(), 0);
    input[1] = 3;
    decimator.decimate();
    EXPECT_EQ(std::vector<uint8_t>(decimator.output(), decimator.output() + 4), (std::vector<uint8_t>{1, 3, 0, 0}));
    EXPECT_FALSE(decimator.pending());
    EXPECT_TRUE(decimator.collisionInBlock());

    // Without carrying, a mark that finds its sample taken is dropped.
    MarkerDecimator dropping(input.data(), 16, 4);
    input[0] = 1;
    dropping.decimate();
    EXPECT_EQ(std::vector<uint8_t>(dropping.output(), dropping.output() + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(dropping.pending());
}
