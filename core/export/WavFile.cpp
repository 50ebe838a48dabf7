/*
 * Builds the whole sample block in memory, then writes the header and the block to the stream.
 */
#include "core/export/WavFile.h"

#include <vector>

#include "core/export/WavHeader.h"
#include "core/export/WavSamples.h"
#include "core/stream/Stream.h"

namespace {
constexpr uint16_t signalChannels = 2;
// Six bytes a frame: three for the signal, then three for the marks, so 1000 samples make 6000
// data bytes.
constexpr uint32_t wavFrameBytes = signalChannels * kWavSampleBytes24;
} // namespace

bool writeWavFile(k6200::Stream& stream, const double* values, const uint8_t* marks, uint32_t count, int32_t sampleRate,
    double fullScale)
{
    if (stream.error() != InterfaceError::NoError) {
        return false;
    }
    const uint32_t dataBytes = wavFrameBytes * count;
    // One buffer and one write: the signal goes to the disc in a single request.
    std::vector<uint8_t> data(dataBytes);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* frame = data.data() + i * wavFrameBytes;
        // With a fullScale of 1, a value of 0.5 becomes 4194303, half the largest sample
        // truncated.
        putWavSample24(frame, wavSample24(values[i], fullScale));
        const bool marked = marks != nullptr && (marks[i] & 1) != 0;
        putWavSample24(frame + kWavSampleBytes24, marked ? kWavSampleMax24 : 0);
    }
    // The header carries the data size and must come first; if it fails, no samples are written.
    if (writeWavHeader(stream, signalChannels, static_cast<uint32_t>(sampleRate), kWavSampleBytes24, dataBytes)) {
        stream.write(data.data(), dataBytes);
    }
    return stream.error() == InterfaceError::NoError;
}
