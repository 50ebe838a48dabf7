// The sample blocks a measuring unit streams: a few leading bytes pick the block format, the
// rest arrives in chunks of a size they pick, and every whole block is checked and decoded.

#include <algorithm>

#include "device/frame/SampleStream.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr size_t formatBytes = 5;

void run(fuzz::Input input)
{
    if (input.size() < formatBytes) {
        return;
    }
    static const int32_t frames[] = { 1, 2, 3, 16, 1024 };
    static const int32_t trailers[] = { 16, 0, 15, 17, 64 };
    static const double pulses[] = { 1.0, 0.25, 60.0, 0.0 };
    FrameFormat format;
    for (int c = 0; c < 4; ++c) {
        format.acOn[c] = (input[0] >> c & 1) != 0;
        format.inputMap[c] = (input[3] >> (2 * c)) & 3;
    }
    format.framesPerBlock = fuzz::pick(frames, input[1]);
    format.trailerSize = fuzz::pick(trailers, input[1] >> 4);
    format.adcDelay = input[2] & 0x1F;
    format.pulsesPerRevolution = fuzz::pick(pulses, input[2] >> 5);
    const bool headFirst = (input[0] & 0x10) != 0;
    const bool computeSpeed = (input[0] & 0x20) != 0;
    const uint32_t chunkSize = 1u + input[4];

    SampleStream stream;
    if (!stream.init(format, headFirst, computeSpeed)) {
        return;
    }
    uint8_t expected = 0;
    bool started = false;
    const auto bytes = input.subspan(formatBytes);
    for (size_t at = 0; at < bytes.size(); at += chunkSize) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t length = static_cast<uint32_t>(std::min<size_t>(chunkSize, bytes.size() - at));
        while (stream.assemble(chunk, length)) {
            stream.checkHead(true, expected, started);
            stream.decodeBlock();
        }
    }
}

const fuzz::Registration registration("SampleFrames", run);

} // namespace
