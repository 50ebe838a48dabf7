#pragma once

#include <cstddef>
#include <cstdint>

// The 16-byte head of a sample block: "Orv", block counter, two bytes not interpreted, sensor
// error bits, four big-endian DC words and the XOR of the 15 bytes before it.
namespace BlockHead {
constexpr size_t Size = 16;
constexpr size_t CounterOffset = 3;
constexpr size_t SensorErrorOffset = 6;
constexpr size_t DcOffset = 7;
constexpr size_t ChecksumOffset = 15;
constexpr uint8_t Signature[3] = {'O', 'r', 'v'};
} // namespace BlockHead

// Results of checkBlockHead; a counter mismatch is found by the stream, which knows the order.
enum BlockHeadCheck : int {
    HeadValid = 0,
    HeadSignatureWrong = 1,
    HeadChecksumWrong = 2,
    HeadCounterWrong = 3,
};

// Checks the signature (in byte order) and then the XOR byte of a 16-byte head.
int checkBlockHead(const uint8_t* head);
bool isFrameHeadValid(const uint8_t* head);
// A stored block carries its head in front when the last 16 bytes are not a valid head and the
// first 16 are; blocks shorter than a head are never head-first.
bool isHeadFirstBlock(const uint8_t* block, size_t length);
