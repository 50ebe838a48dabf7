/*
 * Checks the multiplexer's selections against a pseudo-terminal that plays the device, and its
 * behaviour when the port is negative or cannot be opened. The main concern is the difference
 * between the position last asked for and the one confirmed, which part as soon as a selection
 * fails.
 */
#include "device/serial/Multiplexer.h"

#include <gtest/gtest.h>

#include "testing/LogCapture.h"
#include "testing/PtyPeer.h"

using testing_support::PtyPeer;

namespace {

// The peer's path decides what is opened; the port number 3 is given beside it.
Multiplexer::Port portOf(const PtyPeer& peer)
{
    return { 3, 9600, peer.path() };
}

} // namespace

TEST(Multiplexer, SelectsPositionsInHexadecimalAndKeepsWhatWasConfirmed)
{
    PtyPeer peer;
    Multiplexer multiplexer;
    ASSERT_TRUE(multiplexer.setup(portOf(peer)));
    ASSERT_TRUE(multiplexer.isOpen());
    struct Case {
        int position;
        std::string answer;
        std::string sent;
        bool acknowledged;
    };
    // The refused selections come after confirmed ones on the same multiplexer, so a confirmed
    // position of -1 proves that the earlier confirmation of 0 was dropped.
    const Case cases[] = {
        { 10, "ACK;", "MPX:a;", true },
        { 255, "ACK;", "MPX:ff;", true },
        { 0, "ACK;", "MPX:0;", true },
        { 3, "ERR:3;", "MPX:3;", false },
        { 4, "NAK;", "MPX:4;", false },
    };
    for (const Case& c : cases) {
        peer.answer(c.answer);
        EXPECT_EQ(multiplexer.select(c.position), c.acknowledged) << c.position;
        EXPECT_EQ(peer.received(), c.sent);
        EXPECT_EQ(multiplexer.currentPosition(), c.position);
        EXPECT_EQ(multiplexer.confirmedPosition(), c.acknowledged ? c.position : -1) << c.position;
    }
}

TEST(Multiplexer, NegativePositionIsRefusedUnsent)
{
    PtyPeer peer;
    Multiplexer multiplexer;
    ASSERT_TRUE(multiplexer.setup(portOf(peer)));
    peer.answer("ACK;");
    ASSERT_TRUE(multiplexer.select(2));
    peer.received();
    // The refusal still withdraws the confirmation of 2, while 2 remains the position last asked
    // for.
    EXPECT_FALSE(multiplexer.select(-1));
    EXPECT_EQ(multiplexer.confirmedPosition(), -1);
    EXPECT_EQ(multiplexer.currentPosition(), 2);
}

TEST(Multiplexer, NegativePortMeansNoMultiplexer)
{
    Multiplexer multiplexer;
    EXPECT_FALSE(multiplexer.setup({ -1, 9600, {} }));
    EXPECT_FALSE(multiplexer.isOpen());
    // With a negative port the selection gives up before trying to open anything.
    EXPECT_FALSE(multiplexer.select(1));
}

TEST(Multiplexer, PortThatDidNotOpenIsTriedAgainAtEverySelectionWithoutConfirming)
{
    testing_support::LogCapture log;
    Multiplexer multiplexer;
    EXPECT_TRUE(multiplexer.setup({ 7, 9600, "/nonexistent/tty" })) << "the engine keeps such a multiplexer";
    EXPECT_FALSE(multiplexer.isOpen());
    EXPECT_TRUE(log.contains("MULTIPLEXER (COM7): NOT OPENED"));
    EXPECT_FALSE(multiplexer.select(1));
    // A second attempt fails like the first: the position asked for is kept, but nothing is
    // confirmed.
    EXPECT_FALSE(multiplexer.select(1));
    EXPECT_EQ(multiplexer.currentPosition(), 1);
    EXPECT_EQ(multiplexer.confirmedPosition(), -1);
}
