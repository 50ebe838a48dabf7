/*
 * Runs a real poller against a scripted peer on the loopback address and checks the updates it
 * posts. The poller calls the sink from its own thread while the test waits on the count, so a
 * mutex guards the stored updates. Tests declare the poller last: it is destroyed first, before
 * the object its sink writes to and before the peer, whose thread ends once its client is gone.
 */
#include "monitor/model/StatusPoller.h"

#include <gtest/gtest.h>

#include <mutex>

#include "monitor/model/tests/ScriptedPeer.h"
#include "server/protocol/ServerCommand.h"
#include "testing/WaitUntil.h"

namespace {

using monitor::StatusPoller;
using monitor::StatusUpdate;
using monitor_test::ScriptedPeer;
using testing_support::waitUntil;
using namespace std::chrono_literals;

// What the window's thread would receive.
class Received {
public:
    // The function keeps a pointer to this object, which must therefore outlive the poller and
    // stay in place.
    StatusPoller::Sink sink()
    {
        return [this](StatusUpdate update) {
            std::lock_guard lock(mutex_);
            updates_.push_back(std::move(update));
        };
    }
    size_t count()
    {
        std::lock_guard lock(mutex_);
        return updates_.size();
    }
    // Needs at least one update, so wait for the count first. The copy can be read without the
    // lock.
    StatusUpdate last()
    {
        std::lock_guard lock(mutex_);
        return updates_.back();
    }

private:
    std::mutex mutex_;
    std::vector<StatusUpdate> updates_;
};

TEST(StatusPoller, PostsTheDecodedViewOfEachReply)
{
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> payload;
        bool answered;
        std::wstring firstRow;
    };
    // The first four payload bytes are the status, the next four the version. The six-byte payload
    // has status 0 but only two bytes of version, so it counts as no answer.
    const Case cases[] = {
        { "version 0", std::vector<uint8_t> { 0, 0, 0, 0, 0, 0, 0, 0 }, true, L"Waiting for response" },
        { "version 7", std::vector<uint8_t> { 0, 0, 0, 0, 7, 0, 0, 0 }, true, L"Err version - 7" },
        { "status not 0", std::vector<uint8_t> { 1, 0, 0, 0, 0, 0, 0, 0 }, false, L"Server not running" },
        { "reply shorter than 4", std::vector<uint8_t> { 0, 0, 0, 0, 1, 0 }, false, L"Server not running" },
        { "silent server", std::nullopt, false, L"Server not running" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(c.payload);
        Received received;
        StatusPoller poller("127.0.0.1", peer.port(), received.sink(), StatusPoller::defaultPeriod, 2s);
        ASSERT_TRUE(waitUntil([&] { return received.count() >= 1; }));
        // Stopped before reading, so that no later poll can replace the update under test.
        poller.stop();
        const auto update = received.last();
        EXPECT_EQ(update.serverAnswered, c.answered);
        ASSERT_FALSE(update.view.boards.empty());
        EXPECT_EQ(update.view.boards.front().text, c.firstRow);
    }
}

TEST(StatusPoller, RefreshesWhenAskedAndStopsWithoutWaitingForThePeriod)
{
    ScriptedPeer peer(std::vector<uint8_t> { 0, 0, 0, 0, 0, 0, 0, 0 });
    Received received;
    // With a period of an hour, a second update during the test can only come from refreshNow.
    StatusPoller poller("127.0.0.1", peer.port(), received.sink(), std::chrono::hours(1));
    ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
    poller.refreshNow();
    ASSERT_TRUE(waitUntil([&] { return received.count() == 2; }));
    const auto before = std::chrono::steady_clock::now();
    poller.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(1));
    EXPECT_EQ(received.count(), 2u);
}

TEST(StatusPoller, NoServerGivesServerNotRunningAgainAndAgain)
{
    // The system picks a free port for the listener; once that is gone, nobody listens there and
    // connecting fails.
    uint16_t closedPort = 0;
    {
        r2616::R2600SocketServer listener;
        listener.listen("127.0.0.1", 0);
        closedPort = listener.localPort();
    }
    Received received;
    StatusPoller poller("127.0.0.1", closedPort, received.sink(), 1ms);
    ASSERT_TRUE(waitUntil([&] { return received.count() >= 3; }));
    poller.stop();
    EXPECT_FALSE(received.last().serverAnswered);
    EXPECT_EQ(received.last().view.multiplexer, L"");
}

} // namespace

namespace {

TEST(StatusPoller, ARebootRequestGoesOutOnThePollThreadBeforeTheNextPoll)
{
    ScriptedPeer peer(std::vector<uint8_t> { 0, 0, 0, 0, 0, 0, 0, 0 });
    Received received;
    StatusPoller poller("127.0.0.1", peer.port(), received.sink(), std::chrono::hours(1));
    ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
    poller.requestReboot();
    ASSERT_TRUE(waitUntil([&] { return received.count() == 2; }));
    poller.stop();
    // The peer notes a command before it answers, so all three are recorded by the time the second
    // update arrives.
    EXPECT_EQ(peer.commands(), (std::vector<int32_t> { r2616::SRV_CMD_STATUS, r2616::SRV_CMD_REBOOT, r2616::SRV_CMD_STATUS }));
}

} // namespace
