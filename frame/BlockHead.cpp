/*
 * Checks, writes and reads block heads. Checking and writing share one XOR over the first 15
 * bytes, so a head from writeBlockHead passes checkBlockHead as long as nothing changes it.
 */
#include "frame/BlockHead.h"

#include <algorithm>

#include "frame/XorChecksum.h"

int checkBlockHead(const uint8_t* head)
{
    for (size_t i = 0; i < sizeof BlockHead::Signature; ++i) {
        if (head[i] != BlockHead::Signature[i]) {
            return HeadSignatureWrong;
        }
    }
    if (xorChecksum(head, BlockHead::ChecksumOffset) != head[BlockHead::ChecksumOffset]) {
        return HeadChecksumWrong;
    }
    return HeadValid;
}

bool isFrameHeadValid(const uint8_t* head)
{
    return checkBlockHead(head) == HeadValid;
}

bool isHeadFirstBlock(const uint8_t* block, size_t length)
{
    if (block == nullptr || length < BlockHead::Size) {
        return false;
    }
    // With valid heads at both ends the trailing one decides and the result is false. The length
    // test above keeps the subtraction from wrapping.
    return !isFrameHeadValid(block + length - BlockHead::Size) && isFrameHeadValid(block);
}

void writeBlockHead(uint8_t* head, uint8_t counter, uint8_t sensorErrorBits, const std::array<int16_t, 4>& dcWords)
{
    std::fill(head, head + BlockHead::Size, uint8_t { 0 });
    std::copy(std::begin(BlockHead::Signature), std::end(BlockHead::Signature), head);
    head[BlockHead::CounterOffset] = counter;
    head[BlockHead::SensorErrorOffset] = sensorErrorBits;
    for (int c = 0; c < 4; ++c) {
        const auto word = static_cast<uint16_t>(dcWords[c]);
        head[BlockHead::DcOffset + 2 * c] = static_cast<uint8_t>(word >> 8);
        head[BlockHead::DcOffset + 2 * c + 1] = static_cast<uint8_t>(word);
    }
    // Comes last because the XOR covers the fields written before it.
    head[BlockHead::ChecksumOffset] = xorChecksum(head, BlockHead::ChecksumOffset);
}

int16_t blockHeadDcWord(const uint8_t* head, int channel)
{
    const uint8_t* word = head + BlockHead::DcOffset + 2 * channel;
    // The cast restores the sign: 0xFF 0xFE joins to 65534 and becomes -2.
    return static_cast<int16_t>((word[0] << 8) | word[1]);
}
