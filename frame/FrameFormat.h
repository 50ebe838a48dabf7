#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Sub-samples of every channel in one frame; the frame's tacho byte carries one bit for each.
constexpr int32_t SubSamplesPerFrame = 8;

// Bytes of one frame with the given number of AC channels: 3 bytes per channel and sub-sample,
// then the tacho byte.
constexpr uint32_t frameBytes(uint32_t acChannels)
{
    return 3 * SubSamplesPerFrame * acChannels + 1;
}

// What decoding needs of a sample stream's format: the block layout (frames, enabled AC channels,
// the channel carried by each sub-sample slot, trailer) and the per-channel scaling.
struct FrameFormat {
    int32_t sampleRate = 65536;
    int32_t framesPerBlock = 1024;
    int32_t trailerSize = 16;
    // Samples by which the tacho input lags behind the converters' output.
    int32_t adcDelay = 0;
    std::array<bool, 4> acOn{true, false, false, false};
    std::array<int32_t, 4> inputMap{0, 1, 2, 3};
    // Per-channel calibration factor of the unit and sensor sensitivity (mV per sensor unit).
    std::array<float, 4> calibration{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> sensitivity{1.0f, 1.0f, 1.0f, 1.0f};
    // Of the speed sensor: pulses per revolution and the lowest speed measured (revolutions per second).
    double pulsesPerRevolution = 1.0;
    double minimumSpeed = 0.5;

    int32_t acChannelCount() const;
    int32_t frameSize() const { return static_cast<int32_t>(frameBytes(static_cast<uint32_t>(acChannelCount()))); }
    int32_t dataSize() const { return framesPerBlock * frameSize(); }
    int32_t blockSize() const { return dataSize() + trailerSize; }
    int32_t samplesPerBlock() const { return framesPerBlock * SubSamplesPerFrame; }
    // Physical units of one count of a channel (0..3).
    double scale(int channel) const;
    // The channels of the sub-sample slots in their order: each enabled channel the input map
    // names, once. A map that names a channel twice or one outside 0..3 must not make a frame
    // read more bytes than its enabled channels occupy.
    std::vector<int> slotChannels() const;
};
