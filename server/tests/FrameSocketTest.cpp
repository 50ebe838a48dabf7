/*
 * Exercises the framing socket against raw bytes at the other end of a local socket pair. A frame
 * is a 20-byte header, made of 12 magic bytes, the payload's length at 12 and its CRC at 16,
 * followed by the payload. The tests damage, cut short, split or delay such frames and check the
 * result code, the buffer handed back and whether the connection survives. Each case of a table
 * gets its own SocketPair, because some errors close the socket.
 */
#include "server/protocol/FrameSocket.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/socket.h>

#include "server/tests/RawClient.h"

namespace {

using namespace r2616;
using server_test::frameOf;
using server_test::referenceCrc;

// Two connected ends: the framing under test and raw bytes on the other side.
struct SocketPair {
    SocketPair()
    {
        int fds[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        framed = std::make_unique<R2600Socket>(fds[0]);
        raw = fds[1];
    }
    // Closes the raw end alone; the other descriptor was handed to framed.
    ~SocketPair() { ::close(raw); }
    // Sends from the thread that reads afterwards, so the bytes must fit into the socket's buffer.
    // A frame of megabytes needs a thread of its own.
    void sendRaw(const std::vector<uint8_t>& bytes) { ASSERT_EQ(::send(raw, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size())); }
    std::vector<uint8_t> receiveRaw(size_t n)
    {
        std::vector<uint8_t> bytes(n);
        size_t done = 0;
        // A stream may hand the bytes over in pieces. When the peer ends or an error comes, the
        // result is shorter than n and the caller's comparison fails.
        while (done < n) {
            const ssize_t got = ::recv(raw, bytes.data() + done, n - done, 0);
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }
    std::unique_ptr<R2600Socket> framed;
    int raw = -1;
};

TEST(Crc32, MatchesTheBitwiseDefinition)
{
    // The check value of the IEEE CRC-32 for "123456789".
    const std::string check = "123456789";
    EXPECT_EQ(crc32(check.data(), check.size()), 0xCBF43926u);
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    EXPECT_EQ(crc32(bytes.data(), bytes.size()), referenceCrc(bytes));
    // A null pointer counts as no data even with a length, and no data gives 0. That is also the
    // CRC an empty frame carries.
    EXPECT_EQ(crc32(nullptr, 4), 0u);
    EXPECT_EQ(crc32(bytes.data(), 0), 0u);
}

TEST(FrameSocket, SendsHeaderAndPayloadAsTheLayoutSays)
{
    SocketPair pair;
    const std::vector<uint8_t> payload { 7, 0, 0, 0, 'a', 'b' };
    ASSERT_EQ(pair.framed->sendFrame(payload.data(), payload.size()), SQLSOCK_OK);
    // 20 bytes of header and 6 of payload.
    EXPECT_EQ(pair.receiveRaw(26), frameOf(payload));

    ASSERT_EQ(pair.framed->sendFrame(nullptr, 0), SQLSOCK_OK);
    const std::vector<uint8_t> empty = frameOf({});
    EXPECT_EQ(pair.receiveRaw(20), empty);
    EXPECT_EQ(server_test::getU32(empty, 16), 0u);
}

TEST(FrameSocket, ReceivesFramesIncludingAnEmptyOne)
{
    SocketPair pair;
    const std::vector<uint8_t> payload(3000, 0x5A);
    pair.sendRaw(frameOf(payload));
    pair.sendRaw(frameOf({}));
    std::vector<uint8_t> got;
    ASSERT_EQ(pair.framed->receiveFrame(got), SQLSOCK_OK);
    EXPECT_EQ(got, payload);
    ASSERT_EQ(pair.framed->receiveFrame(got), SQLSOCK_OK);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(pair.framed->isOpen());
}

TEST(FrameSocket, RefusesDamagedFrames)
{
    struct Case {
        const char* what;
        size_t byte; // the byte of the frame changed
        int32_t result;
        bool staysOpen;
    };
    const Case cases[] = {
        { "first magic byte", 0, SQLSOCK_ERR_MAGIC, true },
        { "last magic byte", 11, SQLSOCK_ERR_MAGIC, true },
        { "crc", 17, SQLSOCK_ERR_CRC, false },
        { "payload", 22, SQLSOCK_ERR_CRC, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocketPair pair;
        std::vector<uint8_t> frame = frameOf({ 1, 2, 3, 4, 5 });
        // One flipped bit must be enough. Byte 22 is the third of the payload, since the header
        // ends at 19.
        frame[c.byte] ^= 0x01;
        pair.sendRaw(frame);
        // Filled beforehand, to show that a refused frame empties the buffer.
        std::vector<uint8_t> got { 9 };
        EXPECT_EQ(pair.framed->receiveFrame(got), c.result);
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(pair.framed->isOpen(), c.staysOpen);
    }
}

TEST(FrameSocket, PeerClosingMidFrameIsASocketError)
{
    // The cuts fall before the frame, inside the header, right behind it and inside the payload.
    for (size_t cut : { size_t { 0 }, size_t { 10 }, size_t { 20 }, size_t { 23 } }) {
        SCOPED_TRACE(cut);
        SocketPair pair;
        std::vector<uint8_t> frame = frameOf({ 1, 2, 3, 4, 5, 6 });
        frame.resize(cut);
        if (!frame.empty()) {
            pair.sendRaw(frame);
        }
        ::shutdown(pair.raw, SHUT_WR);
        std::vector<uint8_t> got;
        EXPECT_EQ(pair.framed->receiveFrame(got), SQLSOCK_ERR_SOCKET);
        // An orderly close sets no errno; the 0 tells it from a time-out.
        EXPECT_EQ(pair.framed->lastError(), 0);
    }
}

TEST(FrameSocket, DeclaredLengthAboveTheCapClosesBeforeAllocating)
{
    SocketPair pair;
    std::vector<uint8_t> header = frameOf({});
    header[12] = header[13] = header[14] = header[15] = 0xFF; // 4 GiB - 1
    pair.sendRaw(header);
    std::vector<uint8_t> got;
    EXPECT_EQ(pair.framed->receiveFrame(got), SQLSOCK_ERR_SOCKET);
    EXPECT_FALSE(pair.framed->isOpen());
    EXPECT_EQ(got.capacity(), 0u);
}

TEST(FrameSocket, ReceivesALargeFrameSentInPieces)
{
    SocketPair pair;
    std::vector<uint8_t> payload((3u << 20) + 12345);
    for (size_t i = 0; i < payload.size(); ++i) {
        // Multiplying alone would repeat every 256 bytes. The shifted term changes every 2048
        // bytes, so a piece put in the wrong place shows up.
        payload[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
    }
    const std::vector<uint8_t> frame = frameOf(payload);
    // The frame is larger than the socket is expected to buffer, so sending blocks until the other
    // end reads; both must run at once. Its 3158093 bytes go out as 45 pieces of 70000 and a last
    // one of 8093.
    std::thread sender([&] {
        for (size_t at = 0; at < frame.size(); at += 70000) {
            const size_t n = std::min<size_t>(70000, frame.size() - at);
            ASSERT_EQ(::send(pair.raw, frame.data() + at, n, MSG_NOSIGNAL), static_cast<ssize_t>(n));
        }
    });
    std::vector<uint8_t> got;
    EXPECT_EQ(pair.framed->receiveFrame(got), SQLSOCK_OK);
    sender.join();
    EXPECT_TRUE(got == payload);
    // The buffer may grow as pieces arrive, but not past the payload's size.
    EXPECT_LE(got.capacity(), payload.size());
}

TEST(FrameSocket, SilenceBetweenFramesTimesOutAndSilenceInsideOneEndsTheConnection)
{
    std::vector<uint8_t> huge = frameOf({});
    // Byte 15 is the highest of the little-endian length: 4 << 24.
    huge[15] = 4; // 64 MiB declared
    huge.push_back(7); // and one byte of it sent
    std::vector<uint8_t> halfHeader = frameOf({ 1, 2 });
    halfHeader.resize(10);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
        int error;
    };
    const Case cases[] = {
        { "nothing sent", {}, SQLSOCK_ERR_TIMEOUT, EAGAIN },
        { "half a header", halfHeader, SQLSOCK_ERR_SOCKET, ETIMEDOUT },
        { "a byte of a huge payload", huge, SQLSOCK_ERR_SOCKET, ETIMEDOUT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocketPair pair;
        ASSERT_TRUE(pair.framed->setTimeouts(std::chrono::milliseconds(50)));
        if (!c.bytes.empty()) {
            pair.sendRaw(c.bytes);
        }
        std::vector<uint8_t> got;
        EXPECT_EQ(pair.framed->receiveFrame(got), c.result);
        EXPECT_EQ(pair.framed->lastError(), c.error);
        // After a time-out with nothing read the stream still stands at the start of a frame, so
        // the connection can go on. Once part of a frame is read, that place is lost.
        EXPECT_EQ(pair.framed->isOpen(), c.result == SQLSOCK_ERR_TIMEOUT);
        // What a peer declares is not taken before it arrives.
        EXPECT_LT(got.capacity(), 4096u);
    }
}

} // namespace
