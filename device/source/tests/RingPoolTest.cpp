#include "device/source/RingPool.h"

#include <gtest/gtest.h>

#include <vector>

// Sizes no source of the tests uses, so rings kept by other tests do not answer.
constexpr size_t ringBytes = 3 * 4096 + 17;
constexpr size_t otherBytes = 5 * 4096 + 3;

TEST(RingPool, GivesAKeptRingBackOnlyForItsSizeWithItsPagesAsTheyWere)
{
    platform::HugePageBuffer ring = RingPool::take(ringBytes);
    ASSERT_FALSE(ring.empty());
    ASSERT_EQ(ring.size(), ringBytes);
    ring.data()[100] = 42;
    const uint8_t* memory = ring.data();
    RingPool::give(std::move(ring));

    const platform::HugePageBuffer other = RingPool::take(otherBytes);
    EXPECT_NE(other.data(), memory);
    const platform::HugePageBuffer again = RingPool::take(ringBytes);
    EXPECT_EQ(again.data(), memory);
    EXPECT_EQ(again.data()[100], 42);
    const platform::HugePageBuffer fresh = RingPool::take(ringBytes);
    EXPECT_NE(fresh.data(), memory);
    EXPECT_EQ(fresh.data()[100], 0);
}

TEST(RingPool, KeepsOnlyTheNewestRings)
{
    platform::HugePageBuffer oldest = RingPool::take(ringBytes);
    oldest.data()[0] = 7;
    RingPool::give(std::move(oldest));
    for (size_t i = 0; i < RingPool::keptRings; ++i) {
        RingPool::give(RingPool::take(otherBytes + 4096 * (i + 1)));
    }
    // The oldest was freed: a ring of its size comes fresh, whatever address it gets.
    EXPECT_EQ(RingPool::take(ringBytes).data()[0], 0);
}
