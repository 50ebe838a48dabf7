/*
 * Plays the client side of a framed exchange over one loopback TCP socket: a 32-byte request goes
 * out and a 32-byte answer comes back. Command 1 fetches, and its answer is followed by a packet
 * of the length the answer gives; command 2 acknowledges. drainReadings alternates the two until
 * an acknowledgement reports nothing more. As answers and packets share one stream, a packet has
 * to be read to its end before the next request, or its bytes would be taken for the next answer.
 */
#pragma once

// The outside data collector of the online server, for tests: its frames are built here from the
// protocol's layout, never with the server's own framing code.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

namespace online_test {

using Frame = std::array<uint8_t, 32>;

class Collector {
public:
    // A failed connect is only recorded, so a test has to ask connected() before it relies on the
    // socket.
    explicit Collector(uint16_t port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Collector() { ::close(socket_); }

    bool connected() const { return connected_; }
    // A receive that waits longer fails.
    void limitWait(std::chrono::milliseconds limit)
    {
        // Whole seconds and the remaining microseconds are set apart: 1500 ms become 1 s and
        // 500000 µs. A limit of 0 means no time-out at all to the socket.
        timeval time {};
        time.tv_sec = static_cast<time_t>(limit.count() / 1000);
        time.tv_usec = static_cast<suseconds_t>(limit.count() % 1000 * 1000);
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
    }

    // Five signature bytes are copied whatever the string's length, so it must have at least five.
    // Bytes that are not set here stay 0.
    static Frame request(uint8_t command, const char* signature = "MIREL")
    {
        Frame frame {};
        std::memcpy(frame.data(), signature, 5);
        frame[5] = command;
        for (uint8_t i = 6; i < 18; ++i) {
            frame[i] = static_cast<uint8_t>(0xA0 + i);
        }
        // fetch wants 0 at this place of an answer, so a request that is merely echoed back does
        // not pass for one.
        frame[18] = 0x77;
        // Set last, because the checksum covers all the bytes before it.
        frame[31] = xorOf(frame);
        return frame;
    }
    // Leaves out byte 31, where the checksum itself lies, so the same sum serves to build a frame
    // and to check one.
    static uint8_t xorOf(const Frame& frame)
    {
        uint8_t x = 0;
        for (size_t i = 0; i < 31; ++i) {
            x ^= frame[i];
        }
        return x;
    }
    // Copied rather than cast, since the offsets in use (19, 23, 27) are not aligned for an
    // int32_t. The bytes are taken in the machine's own order.
    static int32_t int32At(const Frame& frame, size_t at)
    {
        int32_t value = 0;
        std::memcpy(&value, frame.data() + at, 4);
        return value;
    }

    // The answer, or nothing when the server closed the connection.
    std::optional<Frame> exchange(const Frame& request)
    {
        // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise SIGPIPE could
        // end the test process.
        if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            return std::nullopt;
        }
        Frame answer {};
        if (!receive(answer.data(), answer.size())) {
            return std::nullopt;
        }
        return answer;
    }
    // TCP may deliver a frame in pieces, so this reads on until count bytes are there. The end of
    // the stream, an error and a time-out all give false.
    bool receive(uint8_t* bytes, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            ssize_t n = recv(socket_, bytes + done, count - done, 0);
            if (n <= 0) {
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // One send: the packet after checking its size and CRC-32.
    std::optional<std::vector<uint8_t>> fetch(bool* lost = nullptr)
    {
        auto answer = exchange(request(1));
        // The status byte and the checksum are checked before the length in the answer is used.
        if (!answer || (*answer)[18] != 0 || (*answer)[31] != xorOf(*answer)) {
            return std::nullopt;
        }
        std::vector<uint8_t> packet(static_cast<size_t>(int32At(*answer, 19)));
        if (!packet.empty() && !receive(packet.data(), packet.size())) {
            return std::nullopt;
        }
        uint32_t crc = packet.empty() ? 0 : static_cast<uint32_t>(crc32(0L, packet.data(), static_cast<uInt>(packet.size())));
        // A wrong CRC marks the test as failed, but the packet is still returned.
        EXPECT_EQ(static_cast<uint32_t>(int32At(*answer, 23)), crc);
        if (lost != nullptr) {
            *lost = int32At(*answer, 27) == 1;
        }
        return packet;
    }
    // The acknowledgement: true while the queue holds more.
    std::optional<bool> acknowledge()
    {
        auto answer = exchange(request(2));
        if (!answer) {
            return std::nullopt;
        }
        // The field at 19, the packet's length in the answer to a fetch, is here the flag for
        // more.
        return int32At(*answer, 19) == 1;
    }
    // Every queued reading, counted by the name of its cell: sends and acknowledgements until the
    // queue is empty. Nothing when an exchange fails.
    std::optional<std::map<std::string, int>> drainReadings()
    {
        std::map<std::string, int> readings;
        for (bool more = true; more;) {
            auto packet = fetch();
            if (!packet) {
                return std::nullopt;
            }
            // A record is a 4-byte count of the bytes that follow it, a name field of 128 bytes,
            // then the result header, hence at 4 + 128 = 132. With a count of 300 the next record
            // starts 304 bytes further on.
            for (size_t at = 0; at + 4 <= packet->size();) {
                int32_t follow = 0;
                std::memcpy(&follow, packet->data() + at, 4);
                const char* name = reinterpret_cast<const char*>(packet->data() + at + 4);
                // A name that fills its 128 bytes has no terminating zero, so the search for one
                // is bounded.
                ++readings[std::string(name, strnlen(name, 128))];
                int32_t headSize = 0;
                std::memcpy(&headSize, packet->data() + at + 132, 4);
                EXPECT_EQ(headSize, 131) << "the result header follows the name";
                at += 4 + static_cast<size_t>(follow);
            }
            auto ack = acknowledge();
            if (!ack) {
                return std::nullopt;
            }
            more = *ack;
        }
        return readings;
    }
    // Whether the server has ended the connection.
    bool closedByServer()
    {
        // Only an orderly end of the stream gives 0. A time-out or an error gives -1 and so false,
        // as does a byte still waiting, which is consumed.
        uint8_t byte = 0;
        return recv(socket_, &byte, 1, 0) == 0;
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

} // namespace online_test
