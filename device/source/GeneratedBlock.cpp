/*
 * Turns sample values into 24-bit codes and builds the trailer that follows a generated block. The
 * trailer is kept as a ready image: restart fills in its fixed parts and has to run before the
 * first append, which then renews only the check byte and the counter.
 */
#include "device/source/GeneratedBlock.h"

#include <algorithm>

#include "device/frame/XorChecksum.h"

namespace {

constexpr double ClampValue = 12000.0;
// The code of -12000 itself; the positive side clamps at the largest code instead.
constexpr int32_t NegativeClampCode = -7294441;
constexpr int32_t LargestCode = 0x7FFFFF;
constexpr double CountsPerUnit = 4194304.0 / 6900.0;
// Big-endian DC words of the trailer.
constexpr uint16_t StatusWords[4] = { 1359, 2719, 4079, 5438 };

} // namespace

int32_t scaleSample(double value)
{
    if (value > ClampValue) {
        return LargestCode;
    }
    if (value < -ClampValue) {
        return NegativeClampCode;
    }
    // The cast truncates towards zero: 1.0 gives 607 and -1.0 gives -607.
    return static_cast<int32_t>(value * CountsPerUnit);
}

void writeSample24(uint8_t* at, int32_t code)
{
    // The unsigned form keeps the two's complement bits, so -1 is written as FF FF FF.
    const auto raw = static_cast<uint32_t>(code);
    at[0] = static_cast<uint8_t>(raw);
    at[1] = static_cast<uint8_t>(raw >> 8);
    at[2] = static_cast<uint8_t>(raw >> 16);
}

void GeneratedTrailer::restart()
{
    bytes_.fill(0);
    bytes_[0] = 'O';
    bytes_[1] = 'r';
    bytes_[2] = 'v';
    for (int i = 0; i < 4; ++i) {
        bytes_[7 + 2 * i] = static_cast<uint8_t>(StatusWords[i] >> 8);
        bytes_[8 + 2 * i] = static_cast<uint8_t>(StatusWords[i]);
    }
}

void GeneratedTrailer::append(uint8_t* at)
{
    // The check byte covers the counter, so it is computed anew for each block.
    bytes_[15] = xorChecksum(bytes_.data(), 15);
    std::copy(bytes_.begin(), bytes_.end(), at);
    ++bytes_[3];
}
