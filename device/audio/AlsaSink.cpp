/*
 * Carries 16-bit mono samples through a ring in memory to a playback device opened in non-blocking
 * mode. connect comes first, then createBuffer, which agrees the format with the device and sizes
 * the ring. write fills the ring, and pump moves samples on once start has been called. No thread
 * runs here: the device is fed during write, start and queuedBytes, so these must be called often
 * enough to keep it from running dry.
 */
#include "device/audio/AlsaSink.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {

// At most two seconds in the device itself; the rest waits in the ring.
constexpr unsigned deviceBufferMicroseconds = 2000000;

} // namespace

AlsaSink::AlsaSink(std::string device) : device_(std::move(device)) {}

AlsaSink::~AlsaSink()
{
    if (pcm_ != nullptr) {
        snd_pcm_close(pcm_);
    }
}

int AlsaSink::connect()
{
    return snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
}

int AlsaSink::createBuffer(uint32_t rate, uint32_t bufferBytes)
{
    if (pcm_ == nullptr) {
        return -ENODEV;
    }
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned exact = rate;
    unsigned bufferTime = deviceBufferMicroseconds;
    int result = snd_pcm_hw_params_any(pcm_, hw);
    // Each step narrows the same parameter set, so the first error skips the rest and is returned
    // before the ring is touched.
    if (result >= 0) {
        result = snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (result >= 0) {
        result = snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_S16_LE);
    }
    if (result >= 0) {
        result = snd_pcm_hw_params_set_channels(pcm_, hw, 1);
    }
    if (result >= 0) {
        result = snd_pcm_hw_params_set_rate_near(pcm_, hw, &exact, nullptr);
    }
    if (result >= 0) {
        result = snd_pcm_hw_params_set_buffer_time_near(pcm_, hw, &bufferTime, nullptr);
    }
    if (result >= 0) {
        result = snd_pcm_hw_params(pcm_, hw);
    }
    if (result < 0) {
        return result;
    }
    // The ring counts samples, not bytes: 2785280 bytes become 1392640 entries.
    ring_.assign(bufferBytes / 2, 0);
    head_ = 0;
    count_ = 0;
    playing_ = false;
    return 0;
}

int AlsaSink::pump()
{
    if (!playing_ || pcm_ == nullptr) {
        return 0;
    }
    while (count_ > 0) {
        snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
        // A negative room is a device error such as an underrun; after a successful recovery the
        // loop asks for the room again.
        if (room < 0) {
            const int recovered = snd_pcm_recover(pcm_, static_cast<int>(room), 1);
            if (recovered < 0) {
                return recovered;
            }
            continue;
        }
        if (room == 0) {
            return 0;
        }
        // The oldest samples up to the end of the ring, then again from its start.
        const size_t run = std::min({ count_, ring_.size() - head_, static_cast<size_t>(room) });
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, ring_.data() + head_, run);
        if (written == -EAGAIN) {
            return 0;
        }
        if (written < 0) {
            const int recovered = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
            if (recovered < 0) {
                return recovered;
            }
            continue;
        }
        // Only what the device accepted leaves the ring; a short write keeps the rest for the next
        // pass. With size 10, head 8 and 2 written, head wraps to 0.
        head_ = (head_ + static_cast<size_t>(written)) % ring_.size();
        count_ -= static_cast<size_t>(written);
    }
    return 0;
}

std::optional<uint32_t> AlsaSink::queuedBytes()
{
    if (pcm_ == nullptr || ring_.empty() || pump() < 0) {
        return std::nullopt;
    }
    snd_pcm_sframes_t delay = 0;
    if (!playing_ || snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) {
        delay = 0;
    }
    // Samples that pump has just moved are still counted, now in the device's delay.
    return static_cast<uint32_t>(2 * (count_ + static_cast<size_t>(delay)));
}

int AlsaSink::write(const int16_t* samples, uint32_t count)
{
    if (pcm_ == nullptr || ring_.empty()) {
        return -ENODEV;
    }
    // A full ring drops the newest samples, as a player that has fallen a whole buffer behind.
    const size_t taken = std::min<size_t>(count, ring_.size() - count_);
    for (size_t i = 0; i < taken; ++i) {
        // New samples go behind the queued ones: with size 10, head 8 and count 3 the first lands
        // at index 1.
        ring_[(head_ + count_ + i) % ring_.size()] = samples[i];
    }
    count_ += taken;
    return pump();
}

int AlsaSink::start()
{
    if (pcm_ == nullptr) {
        return -ENODEV;
    }
    playing_ = true;
    return pump();
}

void AlsaSink::stop()
{
    if (pcm_ != nullptr) {
        // A dropped device accepts no writes until it is prepared again.
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
    playing_ = false;
    head_ = 0;
    count_ = 0;
}
