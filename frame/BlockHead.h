#pragma once

#include <array>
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

// Millivolts of one count of a DC word: 6025 / 8192.
constexpr double DcMillivoltsPerCount = 0.7354736328125;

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

// Writes a valid head: signature, counter, the two bytes not interpreted as 0, the sensor error
// bits (0x80 for channel 0 down to 0x10 for channel 3), the DC words and the XOR.
void writeBlockHead(uint8_t* head, uint8_t counter, uint8_t sensorErrorBits, const std::array<int16_t, 4>& dcWords);
// The DC word of a channel (0..3) read from a head.
int16_t blockHeadDcWord(const uint8_t* head, int channel);
