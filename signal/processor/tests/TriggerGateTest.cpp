/*
 * Checks three parts that decide which samples enter a block: the pretrigger arithmetic, the gate
 * that opens on a trigger mark, and the accumulators that store samples with or without overlap.
 * The gate tests feed one mark per sample to update() and watch when it turns true. The
 * accumulator tests push numbered samples, so a wrong order or a lost sample shows in the values.
 */
#include "signal/processor/SampleAccumulator.h"
#include "signal/processor/TrigDelay.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Pretrigger, CountsAndOffsets)
{
    struct Case {
        int32_t percent;
        uint32_t length;
        uint32_t count;
        int32_t offset;
    };
    // Fractions are cut off: 10 % of 4096 is 409.6 and gives 409. A negative percentage needs no
    // earlier samples, so its count is 0 and only the offset carries the delay, limited to one
    // less than the length.
    const Case cases[] = {
        { 25, 1024, 256, 256 },
        { 100, 1024, 1023, 1023 }, // never the whole block
        { 250, 1024, 1023, 1023 },
        { 10, 4096, 409, 409 },
        { -10, 1000, 0, -100 },
        { -100, 1000, 0, -999 },
        { 0, 1024, 0, 0 },
        { 25, 0, 0, 0 },
        { -25, 0, 0, 0 },
        { std::numeric_limits<int32_t>::min(), 1024, 0, 0 },
        { std::numeric_limits<int32_t>::max(), 8388608, 8388607, 8388607 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % of " << c.length);
        EXPECT_EQ(pretriggerCount(c.percent, c.length), c.count);
        EXPECT_EQ(pretriggerOffset(c.percent, c.length), c.offset);
    }
}

TEST(TrigDelay, OpensOnlyOnMarkOne)
{
    TrigDelay gate;
    gate.setup(false, 25, 1024);
    EXPECT_FALSE(gate.update(0));
    EXPECT_FALSE(gate.update(2)) << "only 1 is a trigger";
    EXPECT_FALSE(gate.update(255));
    EXPECT_TRUE(gate.update(1));
    EXPECT_TRUE(gate.update(0)) << "stays open";
    gate.reset();
    EXPECT_FALSE(gate.fired());
}

TEST(TrigDelay, NegativePretriggerDelaysTheOpening)
{
    TrigDelay gate;
    gate.setup(false, -10, 1000);
    EXPECT_EQ(gate.delay(), 100u);
    EXPECT_FALSE(gate.update(1)) << "the mark starts the delay";
    // Counts the updates that left the gate closed, the mark's own included. The delay is 10 % of
    // 1000, so 100 more follow the mark and the next update opens.
    int samples = 1;
    while (!gate.update(0)) {
        ++samples;
        // Ends the loop with a failure if the gate never opens.
        ASSERT_LT(samples, 1000);
    }
    EXPECT_EQ(samples, 101) << "the counter must exceed the delay";
    gate.reset();
    EXPECT_FALSE(gate.update(0)) << "reset forgets the running delay";
}

TEST(TrigDelay, FreeRunStaysOpenAndCopiesOpenGates)
{
    TrigDelay free;
    free.setup(true, 0, 0);
    EXPECT_TRUE(free.fired());
    free.reset();
    EXPECT_TRUE(free.fired());

    TrigDelay inner;
    inner.setup(false, 0, 0);
    // An inner gate follows another gate's state here and needs no mark of its own.
    inner.copyFired(false);
    EXPECT_FALSE(inner.fired());
    inner.copyFired(true);
    EXPECT_TRUE(inner.fired());
}

TEST(SampleAccumulator, CopiesTheRingOldestFirst)
{
    MarkedMonoAccumulator ring;
    ring.init(4, 0);
    // Samples 5 and 6 overwrite 1 and 2 in the four places, so the oldest left is 3 and the mark
    // set with 5 lands at index 2 of the copy.
    for (int i = 1; i <= 6; ++i) {
        ring.push(i, static_cast<uint8_t>(i == 5));
    }
    ASSERT_TRUE(ring.full());
    MarkedMonoAccumulator block;
    block.init(8, 0);
    block.copyRing(ring);
    EXPECT_EQ(block.position(), 4u);
    EXPECT_FALSE(block.full());
    const double expected[] = { 3, 4, 5, 6 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(block.channel(0)[i], expected[i]);
        EXPECT_EQ(block.marks()[i], i == 2 ? 1 : 0);
    }

    MonoAccumulator small;
    small.init(2, 0);
    MonoAccumulator source;
    source.init(3, 0);
    for (int i = 1; i <= 3; ++i) {
        source.push(i);
    }
    // The copy starts at the oldest sample, so 1 and 2 fit and 3 is left out.
    small.copyRing(source);
    EXPECT_TRUE(small.full()) << "as much as fits";
    EXPECT_EQ(small.channel(0)[0], 1.0);
    EXPECT_EQ(small.channel(0)[1], 2.0);
}

TEST(SampleAccumulator, OverlapKeepsTheLastSamples)
{
    StereoAccumulator store;
    store.init(8, 50);
    EXPECT_EQ(store.keepCount(), 4u);
    for (int i = 0; i < 8; ++i) {
        store.push(i, -i);
    }
    ASSERT_TRUE(store.full());
    // Samples 4 to 7 move to the front and the next push goes to index 4.
    store.restartWithOverlap();
    EXPECT_FALSE(store.full());
    EXPECT_EQ(store.position(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store.channel(0)[i], 4 + i);
        EXPECT_EQ(store.channel(1)[i], -4 - i);
    }

    MonoAccumulator whole;
    // Keeping all 8 would leave the store full at once, with no room for a new sample.
    whole.init(8, 100);
    EXPECT_EQ(whole.keepCount(), 7u) << "every block takes at least one new sample";
    for (int i = 0; i < 8; ++i) {
        whole.push(i);
    }
    whole.restartWithOverlap();
    EXPECT_FALSE(whole.full());
    whole.push(8);
    EXPECT_TRUE(whole.full());

    MonoAccumulator none;
    none.init(8, 0);
    for (int i = 0; i < 8; ++i) {
        none.push(i);
    }
    none.restartWithOverlap();
    EXPECT_EQ(none.position(), 0u);
    EXPECT_FALSE(none.full());
}

TEST(SampleAccumulator, WithoutCapacityNeverValidAndAlwaysFull)
{
    // A store without room reports full from the start and after either restart; valid() is what
    // tells it from a filled one.
    MonoAccumulator ring;
    ring.init(0, 50);
    EXPECT_FALSE(ring.valid());
    EXPECT_TRUE(ring.full());
    ring.restart();
    EXPECT_TRUE(ring.full());
    ring.restartWithOverlap();
    EXPECT_TRUE(ring.full());
}
