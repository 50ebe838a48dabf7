#pragma once

#include <array>
#include <cstdint>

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
    int32_t frameSize() const { return 24 * acChannelCount() + 1; }
    int32_t dataSize() const { return framesPerBlock * frameSize(); }
    int32_t blockSize() const { return dataSize() + trailerSize; }
    int32_t samplesPerBlock() const { return framesPerBlock * 8; }
};

// Millivolts of one converter count: 6900 / 2^22.
constexpr double MillivoltsPerCount = 6900.0 / 4194304.0;
// Millivolts of one count of a DC word: 6025 / 8192.
constexpr double DcMillivoltsPerCount = 0.7354736328125;
