#pragma once

#include <cstdint>
#include <optional>

// Where the audio output's 16-bit mono samples go: a buffer of a given size that plays from a
// cursor once started. Results are 0 or a negative system error number.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // The device (stage "connect") and its buffer (stage "create buffer").
    virtual int connect() = 0;
    virtual int createBuffer(uint32_t rate, uint32_t bufferBytes) = 0;
    // Bytes written and not yet played; nothing when the position cannot be read.
    virtual std::optional<uint32_t> queuedBytes() = 0;
    virtual int write(const int16_t* samples, uint32_t count) = 0;
    virtual int start() = 0;
    // Stops playing and drops what is queued: the next write starts the buffer again.
    virtual void stop() = 0;
};
