/*
 * Answers a collector's request frames and keeps the packet being delivered until it is
 * acknowledged. An answer starts as a copy of its request, gets its fields overwritten and is
 * closed with the check byte, which therefore has to be computed last. A send takes a packet from
 * the queue unless one is already held, and an acknowledgement lets go of it, so repeated sends
 * deliver the same bytes.
 */
#include "online/server/OnlineExchange.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "core/log/Log.h"
#include "online/queue/OnlineQueue.h"

namespace k6200 {

namespace {

constexpr char signature[] = "MIREL";
// The array also holds a terminating zero, which must be neither compared nor sent.
constexpr size_t signatureBytes = 5;
constexpr size_t commandAt = 5;
constexpr size_t errorAt = 18;
constexpr size_t sizeAt = 19;
constexpr size_t crcAt = 23;
constexpr size_t lostAt = 27;
constexpr size_t checkAt = 31;

// Leaves out byte 31 itself, so the same function serves to check a request and to complete an
// answer.
uint8_t checkByte(const OnlineExchange::Frame& frame)
{
    uint8_t x = 0;
    for (size_t i = 0; i < checkAt; ++i) {
        x ^= frame[i];
    }
    return x;
}

// Shifting writes the low byte first on any host: 300 becomes 2C 01 00 00.
void putU32(OnlineExchange::Frame& frame, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        frame[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void logFrames(int level, const wchar_t* received, const OnlineExchange::Frame& request, const wchar_t* answerText,
    const OnlineExchange::Frame& answer)
{
    Log::instance().printHex(level, request.data(), request.size(), L"OnlineServer Received: %s", received);
    Log::instance().printHex(level, answer.data(), answer.size(), L"%s", answerText);
}

} // namespace

OnlineExchange::~OnlineExchange()
{
    if (holding_) {
        queue_.returnUnacknowledged();
    }
}

OnlineExchange::Frame OnlineExchange::answer(const Frame& request, const std::vector<uint8_t>*& payload)
{
    payload = nullptr;
    Frame answer = request;
    // Written even over a wrong signature, so that an error answer is itself a well-formed frame.
    std::memcpy(answer.data(), signature, signatureBytes);
    answer[errorAt] = ErrNone;
    if (std::memcmp(request.data(), signature, signatureBytes) != 0) {
        answer[errorAt] = ErrSign;
        answer[checkAt] = checkByte(answer);
        logFrames(0, L"error sign", request, L"OnlineServer Answer:", answer);
        return answer;
    }
    if (request[checkAt] != checkByte(request)) {
        answer[errorAt] = ErrXor;
        answer[checkAt] = checkByte(answer);
        logFrames(0, L"error xor", request, L"OnlineServer Answer:", answer);
        return answer;
    }
    switch (request[commandAt]) {
    case CmdPing:
        answer[checkAt] = checkByte(answer);
        logFrames(0, L"CMD_PING", request, L"OnlineServer Answer:", answer);
        break;
    case CmdSend: {
        Log::instance().printHex(1, request.data(), request.size(), L"OnlineServer Received: CMD_SEND");
        // After a send that found the queue empty nothing is held, so the next send asks the queue
        // again.
        if (!holding_ || held_.empty()) {
            bool empty = true;
            bool lost = false;
            queue_.pop(held_, empty, lost);
            holding_ = !held_.empty();
            lastEmpty_ = empty;
            lastLost_ = lost;
        }
        const auto size = static_cast<uint32_t>(held_.size());
        putU32(answer, sizeAt, size);
        // An empty packet has size 0 and CRC 0, which needs no data pointer.
        putU32(answer, crcAt, size == 0 ? 0 : static_cast<uint32_t>(crc32(0L, held_.data(), size)));
        putU32(answer, lostAt, lastLost_ ? 1 : 0);
        answer[checkAt] = checkByte(answer);
        Log::instance().printHex(
            1, answer.data(), answer.size(), L"OnlineServer Answer: DataSize=%dB", static_cast<int32_t>(size));
        // Points into this object: the bytes stay valid until the next request is answered.
        payload = &held_;
        break;
    }
    case CmdAck:
        Log::instance().print(1, L"OnlineServer Received: CMD_ACK");
        // Reports what the last pop found; before a first send the answer is 0.
        putU32(answer, sizeAt, lastEmpty_ ? 0 : 1);
        // A repeated acknowledgement is answered in the same way but does not reach the queue
        // again.
        if (holding_) {
            queue_.acknowledge();
            holding_ = false;
        }
        held_.clear();
        answer[checkAt] = checkByte(answer);
        Log::instance().printHex(1, answer.data(), answer.size(), L"OnlineServer Answer: %s",
            lastEmpty_ ? L"queue empty" : L"queue not empty");
        break;
    default:
        answer[errorAt] = ErrUnknownCommand;
        answer[checkAt] = checkByte(answer);
        logFrames(0, L"unknown command", request, L"OnlineServer Answer:", answer);
        break;
    }
    return answer;
}

} // namespace k6200
