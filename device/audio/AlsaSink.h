#pragma once

#include <string>
#include <vector>

#include "device/audio/AudioSink.h"

typedef struct _snd_pcm snd_pcm_t;

// An ALSA playback device with a buffer of its own of the size asked for: blocks wait there until
// playing starts and then move on to the device as it takes them. The device's own buffer may be
// smaller than asked; what is queued counts both.
class AlsaSink : public AudioSink {
public:
    // The device that plays through the machine's sound system.
    static constexpr const char* systemDevice = "default";

    // "null" discards, for machines without sound.
    explicit AlsaSink(std::string device = systemDevice);
    ~AlsaSink() override;

    int connect() override;
    int createBuffer(uint32_t rate, uint32_t bufferBytes) override;
    std::optional<uint32_t> queuedBytes() override;
    int write(const int16_t* samples, uint32_t count) override;
    int start() override;
    void stop() override;

private:
    // Moves what the device takes from the ring; 0 or an error.
    int pump();

    std::string device_;
    snd_pcm_t* pcm_ = nullptr;
    std::vector<int16_t> ring_;
    size_t head_ = 0; // oldest sample
    size_t count_ = 0;
    bool playing_ = false;
};
