#pragma once

#include <array>
#include <cstdint>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "core/util/FileTime.h"
#include "device/frame/FrameFormat.h"
#include "device/source/SignalSettings.h"

// The description of a source's sample stream that tells the device how to decode its blocks:
// the fields of the recorder's record format that the sources fill.
struct SourceFormat {
    SignalSettings signal;
    int32_t version = 2;
    int32_t framesPerBlock = 1024;
    int32_t trailerSize = 16;
    // Samples by which the tacho input lags the converters (0 in generated blocks).
    int32_t adcDelay = 0;
    FILETIME startTime {};
    // The channel carried by each sub-sample slot.
    std::array<int32_t, 4> inputMap { 0, 1, 2, 3 };
    std::array<k6200::SensorAC, 4> acSensors {};
    std::array<k6200::SensorDC, 4> dcSensors {};
    k6200::SensorTacho tacho {};
    // Per-channel factors of the AC scale, then the frequency factor and a sixth one.
    std::array<float, 6> calibration { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };

    SourceFormat();

    int32_t sampleRate() const { return signal.sampleRate(); }
    int32_t channelCount() const;
    int32_t samplesPerBlock() const { return framesPerBlock * 8; }
    int32_t blockSize() const { return framesPerBlock * (1 + 24 * channelCount()) + trailerSize; }
    // In 100-ns units; 0 without a sampling rate.
    int64_t blockDuration() const;
    // What the frame decoder needs of this format.
    FrameFormat frameFormat() const;
};
