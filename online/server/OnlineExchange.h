#pragma once

// One collector's exchange with the online server, without the sockets: it answers each 32-byte
// request frame and says which packet bytes follow the answer. Frames, little-endian:
//   0  "MIREL"              5 command: 0 ping, 1 send, 2 acknowledge
//   6  12 bytes echoed      18 error in the answer: 0, 1 bad signature, 2 unknown command, 4 bad check byte
//   19 int32: send: packet size; acknowledge: 1 while the queue holds more
//   23 uint32: send: CRC-32 of the packet    27 int32: send: 1 when readings were lost
//   31 XOR of bytes 0 to 30
// A packet is sent again on every send until the collector acknowledges it; one that is not
// acknowledged when the connection ends goes back to the queue.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace k6200 {

class OnlineQueue;

class OnlineExchange {
public:
    static constexpr size_t frameBytes = 32;
    using Frame = std::array<uint8_t, frameBytes>;

    enum Command : uint8_t { CmdPing = 0, CmdSend = 1, CmdAck = 2 };
    enum Error : uint8_t { ErrNone = 0, ErrSign = 1, ErrUnknownCommand = 2, ErrXor = 4 };

    explicit OnlineExchange(OnlineQueue& queue)
        : queue_(queue)
    {
    }
    // A packet still held goes back to the queue.
    ~OnlineExchange();
    OnlineExchange(const OnlineExchange&) = delete;
    OnlineExchange& operator=(const OnlineExchange&) = delete;

    // The answer to one request; after a send, `payload` names the packet bytes to send next
    // (empty otherwise).
    Frame answer(const Frame& request, const std::vector<uint8_t>*& payload);

private:
    OnlineQueue& queue_;
    std::vector<uint8_t> held_;
    bool holding_ = false;
    bool lastEmpty_ = true;
    bool lastLost_ = false;
};

} // namespace k6200
