// The online server's answers to a collector's 32-byte frames, over a small result queue that
// fills, overflows and empties. The input is a series of steps: a control byte, then a frame. The
// control byte may push a reading first, end the connection first (a new collector takes over),
// or mend the frame's signature and check byte so that the exchange gets past them.
//
// Every answer must be a well-formed frame; a packet's size and CRC must match the bytes that
// follow; acknowledged readings must arrive in order, each once; and when no loss was reported,
// every reading pushed must arrive once the queue is drained.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "fuzz/FuzzTarget.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/queue/OnlineQueue.h"
#include "online/server/OnlineExchange.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace {

using k6200::OnlineExchange;
using Frame = OnlineExchange::Frame;

constexpr size_t recordBytes = 8;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

uint32_t u32At(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

uint8_t checkByte(const Frame& frame)
{
    uint8_t x = 0;
    for (size_t i = 0; i < 31; ++i) {
        x ^= frame[i];
    }
    return x;
}

Frame request(uint8_t command)
{
    Frame frame {};
    std::memcpy(frame.data(), "MIREL", 5);
    frame[5] = command;
    frame[31] = checkByte(frame);
    return frame;
}

class Collector {
public:
    explicit Collector(k6200::OnlineQueue& queue)
        : queue_(queue)
        , exchange_(std::make_unique<OnlineExchange>(queue))
    {
    }

    // A new connection: what the old one held unacknowledged goes back to the queue.
    void reconnect()
    {
        exchange_ = std::make_unique<OnlineExchange>(queue_);
        pending_.clear();
    }

    // Sends one frame; returns the answer after checking it.
    Frame exchange(const Frame& frame)
    {
        const std::vector<uint8_t>* payload = nullptr;
        const Frame answer = exchange_->answer(frame, payload);
        if (std::memcmp(answer.data(), "MIREL", 5) != 0 || answer[31] != checkByte(answer)
            || std::memcmp(answer.data() + 6, frame.data() + 6, 12) != 0) {
            fail("an answer is not a well-formed frame");
        }
        const uint8_t error = answer[18];
        if (error != 0 && error != 1 && error != 2 && error != 4) {
            fail("an answer carries an unknown error");
        }
        if (error == 0 && frame[5] == OnlineExchange::CmdSend) {
            if (payload == nullptr || u32At(answer.data() + 19) != payload->size()) {
                fail("a packet's size is not the size of the bytes that follow");
            }
            const uint32_t crc = payload->empty() ? 0 : static_cast<uint32_t>(crc32(0L, payload->data(), payload->size()));
            if (u32At(answer.data() + 23) != crc) {
                fail("a packet's CRC does not match its bytes");
            }
            lossReported_ = lossReported_ || u32At(answer.data() + 27) != 0;
            pending_ = *payload;
        } else if (payload != nullptr) {
            fail("bytes follow an answer that is not to a send");
        } else if (error == 0 && frame[5] == OnlineExchange::CmdAck) {
            deliver();
        }
        return answer;
    }

    // Sends and acknowledges until the queue says it holds nothing more.
    void drain()
    {
        for (;;) {
            exchange(request(OnlineExchange::CmdSend));
            const Frame ack = exchange(request(OnlineExchange::CmdAck));
            if (u32At(ack.data() + 19) == 0 && pending_.empty()) {
                break;
            }
        }
    }

    const std::vector<uint32_t>& delivered() const { return delivered_; }
    bool lossReported() const { return lossReported_; }

private:
    void deliver()
    {
        if (pending_.size() % recordBytes != 0) {
            fail("a packet holds a broken reading");
        }
        for (size_t at = 0; at < pending_.size(); at += recordBytes) {
            const uint32_t number = u32At(pending_.data() + at);
            if (!delivered_.empty() && number <= delivered_.back()) {
                fail("a reading arrives twice or out of order");
            }
            delivered_.push_back(number);
        }
        pending_.clear();
    }

    k6200::OnlineQueue& queue_;
    std::unique_ptr<OnlineExchange> exchange_;
    std::vector<uint8_t> pending_;
    std::vector<uint32_t> delivered_;
    bool lossReported_ = false;
};

void run(fuzz::Input input)
{
    testing_support::TempDir folder;
    k6200::OnlineQueueCfg config;
    // Two readings a packet, three packets: the queue overflows after six.
    config.optimalPacket = 3 * recordBytes;
    config.memoryPackets = 2;
    config.filePackets = 1;
    k6200::OnlineQueue queue(config, platform::widePath(folder / "queue"));
    Collector collector(queue);

    uint32_t pushed = 0;
    constexpr size_t stepBytes = 1 + std::tuple_size_v<Frame>;
    for (size_t at = 0; at + stepBytes <= input.size(); at += stepBytes) {
        const uint8_t control = input[at];
        Frame frame;
        std::memcpy(frame.data(), input.data() + at + 1, frame.size());
        if (control & 1) {
            std::vector<uint8_t> record(recordBytes, 0);
            std::memcpy(record.data(), &pushed, 4);
            queue.push(record);
            ++pushed;
        }
        if (control & 2) {
            collector.reconnect();
        }
        if (control & 4) {
            std::memcpy(frame.data(), "MIREL", 5);
        }
        if (control & 8) {
            frame[31] = checkByte(frame);
        }
        collector.exchange(frame);
    }

    collector.reconnect();
    collector.drain();
    if (!collector.lossReported() && collector.delivered().size() != pushed) {
        fail("readings went missing without a reported loss");
    }
}

const fuzz::Registration registration("OnlineExchange", run);

} // namespace
