#pragma once

#include <cstdint>

namespace k6200 {
class Stream;
}

// A time signal as a two-channel 24-bit WAV file: the signal scaled so that fullScale is the largest
// sample in channel 1, and in channel 2 the largest sample where bit 0 of the sample's mark is set
// (trigger and tacho marks), silence elsewhere. marks may be null: channel 2 stays silent.
// Writes nothing on a stream that already failed; false when the stream has an error code after.
bool writeWavFile(k6200::Stream& stream, const double* values, const uint8_t* marks, uint32_t count, int32_t sampleRate,
    double fullScale);
