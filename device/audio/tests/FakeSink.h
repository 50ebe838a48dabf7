/*
 * Replaces the sound device in tests. A sink holds only a reference to a FakeSpeaker, in which the
 * test sets the results to return and reads back what the output did, so the speaker must outlive
 * the sinks and the factory. Writing adds to the queue and only stop() empties it; a test that
 * wants sound to have been played changes the queue itself.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "device/audio/AudioOutput.h"
#include "device/audio/AudioSink.h"

namespace audio_test {

// A loudspeaker whose play cursor the test moves; it can refuse to connect or to make a buffer.
struct FakeSpeaker {
    uint32_t queued = 0;
    bool playing = false;
    int starts = 0;
    int stops = 0;
    int connectResult = 0;
    int bufferResult = 0;
    uint32_t rate = 0;
    uint32_t bufferBytes = 0;
};

class FakeSink : public AudioSink {
public:
    explicit FakeSink(FakeSpeaker& speaker) : speaker_(speaker) {}
    int connect() override { return speaker_.connectResult; }
    int createBuffer(uint32_t rate, uint32_t bufferBytes) override
    {
        speaker_.rate = rate;
        speaker_.bufferBytes = bufferBytes;
        return speaker_.bufferResult;
    }
    std::optional<uint32_t> queuedBytes() override { return speaker_.queued; }
    int write(const int16_t*, uint32_t count) override
    {
        // The count is in 16-bit samples, the queue in bytes.
        speaker_.queued += 2 * count;
        return 0;
    }
    int start() override
    {
        speaker_.playing = true;
        ++speaker_.starts;
        return 0;
    }
    void stop() override
    {
        speaker_.playing = false;
        speaker_.queued = 0;
        ++speaker_.stops;
    }

private:
    FakeSpeaker& speaker_;
};

inline AudioOutput::SinkFactory fakeSinks(FakeSpeaker& speaker)
{
    return [&speaker] { return std::make_unique<FakeSink>(speaker); };
}

} // namespace audio_test
