/*
 * Writes the fixed header that precedes the samples, deriving the size and rate fields from the
 * channel count, sample rate and sample width. The data size must be known beforehand, because
 * nothing is patched afterwards.
 */
#include "core/export/WavHeader.h"

#include <array>

#include "core/stream/Stream.h"

namespace {

constexpr uint16_t formatExtensible = 0xFFFE;
constexpr uint32_t formatChunkBytes = 40;
// Valid bits (2), channel mask (4) and sub-format (16) make 22; with the 16 basic bytes and this
// 2-byte size field the chunk has 40.
constexpr uint16_t extensionBytes = 22;
// The bytes between "RIFF"'s size field and the samples: the rest of the header.
constexpr uint32_t riffOverhead = kWavHeaderBytes - 8;

// Integer PCM, 00000001-0000-0010-8000-00AA00389B71, in its stored byte order.
constexpr std::array<uint8_t, 16> pcmSubFormat { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
    0x00, 0x38, 0x9B, 0x71 };

constexpr uint32_t speakerFrontLeft = 0x01;
constexpr uint32_t speakerFrontRight = 0x02;
constexpr uint32_t speakerFrontCentre = 0x04;
constexpr uint32_t speakerBackLeft = 0x10;
constexpr uint32_t speakerBackRight = 0x20;

} // namespace

uint32_t wavChannelMask(uint16_t channels)
{
    switch (channels) {
    case 1:
        return speakerFrontCentre;
    case 2:
        return speakerFrontLeft | speakerFrontRight;
    case 3:
        return speakerFrontLeft | speakerFrontRight | speakerFrontCentre;
    case 4:
        return speakerFrontLeft | speakerFrontRight | speakerBackLeft | speakerBackRight;
    default:
        return 0;
    }
}

bool writeWavHeader(
    k6200::Stream& stream, uint16_t channels, uint32_t sampleRate, uint16_t bytesPerSample, uint32_t dataBytes)
{
    const auto blockAlign = static_cast<uint16_t>(channels * bytesPerSample);
    const auto bitsPerSample = static_cast<uint16_t>(8 * bytesPerSample);
    // The chain stops at the first failed write, and its order is the file layout. Two channels of
    // 3 bytes at 48000 Hz give a block of 6 bytes and 288000 bytes a second; 6000 data bytes give
    // a RIFF size of 6060.
    return stream.write("RIFF", 4) && stream.writeU32(dataBytes + riffOverhead) && stream.write("WAVE", 4)
        && stream.write("fmt ", 4) && stream.writeU32(formatChunkBytes) && stream.writeU16(formatExtensible)
        && stream.writeU16(channels) && stream.writeU32(sampleRate) && stream.writeU32(sampleRate * blockAlign)
        && stream.writeU16(blockAlign) && stream.writeU16(bitsPerSample) && stream.writeU16(extensionBytes)
        && stream.writeU16(bitsPerSample) && stream.writeU32(wavChannelMask(channels))
        && stream.write(pcmSubFormat.data(), pcmSubFormat.size()) && stream.write("data", 4)
        && stream.writeU32(dataBytes);
}
