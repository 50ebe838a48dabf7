/*
 * Checks the status reply that the server packs from the engine's shared memory blocks. Each test
 * publishes blocks through Engine, or none, then builds an EngineStatus; pack() works straight
 * after construction, while later changes need a refresh() first. The reply is a run of 32-bit
 * words and raw records: version, size of the global block, card count, 33 bytes for each card,
 * then the multiplexer and the board, each behind its length. Without the global block it shrinks
 * to a version of 0.
 */
#include "server/engine/EngineStatus.h"

#include <gtest/gtest.h>

#include "server/tests/RawClient.h"
#include "testing/SharedNames.h"

namespace {

using r2616::EngineStatus;
using server_test::getU32;

// The engine's side: blocks published under the engine's names, removed at the end.
class Engine {
public:
    Engine() { names_.rememberEngine(); }
    // The first call for an id creates the block and so fixes its capacity: the size of those
    // bytes unless one is given. Later calls write into the same block, which is how a 33-byte
    // card can be rewritten with 20 bytes.
    void publish(const std::string& id, const std::vector<uint8_t>& bytes, int32_t capacity = -1)
    {
        auto& block = blocks_[id];
        if (!block) {
            block = std::make_unique<platform::SharedMemoryBlock>(id);
            ASSERT_TRUE(block->create(capacity < 0 ? static_cast<int32_t>(bytes.size()) : capacity));
        }
        ASSERT_TRUE(block->write(bytes.data(), static_cast<int32_t>(bytes.size())));
    }
    void withdraw(const std::string& id)
    {
        // This is the block's own reset(), reached through the pointer, so the id must have been
        // published: for an unknown one the lookup would add a null entry. With the entry erased,
        // the next publish creates a new block.
        blocks_[id]->reset();
        blocks_.erase(id);
    }
    void setCards(uint32_t count)
    {
        std::vector<uint8_t> global;
        server_test::putU32(global, 8);
        server_test::putU32(global, count);
        publish(r2616::globalBlockId, global);
    }

private:
    // Declared before the blocks so that it is destroyed after them.
    testing_support::SharedNames names_;
    std::map<std::string, std::unique_ptr<platform::SharedMemoryBlock>> blocks_;
};

std::vector<uint8_t> card(uint8_t stamp)
{
    std::vector<uint8_t> record(33, 0);
    record[0] = 33;
    record[4] = stamp;
    // The tail gets values other than zero, so that a test can tell kept bytes from cleared ones.
    for (size_t i = 21; i < 33; ++i) {
        record[i] = static_cast<uint8_t>(i);
    }
    return record;
}

// The record of a card whose block cannot be read: zero but the error code 1.
std::vector<uint8_t> missingCard()
{
    std::vector<uint8_t> record(33, 0);
    record[12] = 1;
    return record;
}

std::vector<uint8_t> cardsOf(const std::vector<uint8_t>& reply)
{
    // Two cards take bytes 12 to 77. The reply must really hold the records its count promises, so
    // the tests assert its size or count first.
    return { reply.begin() + 12, reply.begin() + 12 + 33 * getU32(reply, 8) };
}

TEST(EngineStatus, WithoutTheGlobalBlockTheReplyIsVersionZero)
{
    Engine engine;
    EngineStatus status;
    EXPECT_EQ(status.pack(), std::vector<uint8_t>({ 0, 0, 0, 0 }));
}

TEST(EngineStatus, MissingCardsMultiplexerAndBoard)
{
    Engine engine;
    engine.setCards(2);
    EngineStatus status;
    const auto reply = status.pack();
    ASSERT_EQ(reply.size(), 12 + 33 * 2 + 8u);
    EXPECT_EQ(getU32(reply, 0), 1u);
    EXPECT_EQ(getU32(reply, 4), 8u);
    EXPECT_EQ(getU32(reply, 8), 2u);
    std::vector<uint8_t> expected = missingCard();
    const auto second = missingCard();
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(cardsOf(reply), expected);
    // The records end at 12 + 66 = 78. A missing multiplexer is a length of 0 with no bytes after
    // it, so the board's length follows at 82.
    EXPECT_EQ(getU32(reply, 78), 0u);
    EXPECT_EQ(getU32(reply, 82), 0u);
}

TEST(EngineStatus, FollowsTheCardCountAndKeepsBytesAShortBlockLacks)
{
    Engine engine;
    engine.setCards(3);
    for (int i = 0; i < 3; ++i) {
        engine.publish(r2616::cardBlockId(i), card(static_cast<uint8_t>(10 + i)));
    }
    std::vector<uint8_t> multiplexer(16, 0);
    multiplexer[4] = 1;
    engine.publish(r2616::multiplexerBlockId, multiplexer);
    EngineStatus status;
    auto reply = status.pack();
    ASSERT_EQ(getU32(reply, 8), 3u);
    EXPECT_EQ(reply.size(), 12 + 99 + 4 + 16 + 4u);
    // Three records end at 111 and the length takes 4 bytes, so the multiplexer's 16 bytes start
    // at 115.
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 115, reply.begin() + 131), multiplexer);

    // Two cards now: the reply holds two records.
    engine.setCards(2);
    status.refresh();
    reply = status.pack();
    ASSERT_EQ(getU32(reply, 8), 2u);
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 12, reply.begin() + 45), card(10));

    // Card 0 rewritten with only its first 20 bytes: the rest keeps the earlier values.
    std::vector<uint8_t> shortCard = card(99);
    shortCard.resize(20);
    engine.publish(r2616::cardBlockId(0), shortCard);
    status.refresh();
    reply = status.pack();
    std::vector<uint8_t> expected = card(10);
    std::copy(shortCard.begin(), shortCard.end(), expected.begin());
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 12, reply.begin() + 45), expected);

    // A count beyond what any installation holds opens no more than the limit.
    engine.setCards(0x7FFFFFFF);
    status.refresh();
    EXPECT_EQ(getU32(status.pack(), 8), static_cast<uint32_t>(r2616::maxCardCount));
}

TEST(EngineStatus, GlobalBlockBackWithTheSameCountReopensTheCards)
{
    Engine engine;
    engine.setCards(1);
    engine.publish(r2616::cardBlockId(0), card(1));
    EngineStatus status;
    engine.withdraw(r2616::globalBlockId);
    status.refresh();
    EXPECT_EQ(status.pack(), std::vector<uint8_t>({ 0, 0, 0, 0 }));
    engine.setCards(1);
    status.refresh();
    // The first reply after its return finds no card entries and says so; the next refresh opens them.
    EXPECT_EQ(getU32(status.pack(), 8), 0u);
    status.refresh();
    const auto reply = status.pack();
    ASSERT_EQ(getU32(reply, 8), 1u);
    EXPECT_EQ(cardsOf(reply), card(1));
}

} // namespace
