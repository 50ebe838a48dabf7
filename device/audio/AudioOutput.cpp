/*
 * Turns blocks of double samples into 16-bit sound and keeps the sink's queue between set levels.
 * open chooses a playable rate, builds the resampler a simulated source may need, derives the
 * queue levels and creates the sink. After that, the caller refills the same data buffer and calls
 * playBlock, which resamples, scales, clips, updates the play state and writes. waitForRoom slows
 * a simulated source down to the speed of the loudspeaker. Each output guards its own state with
 * lock_, while gain and clip flag are shared by all outputs.
 */
#include "device/audio/AudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "core/log/Log.h"
#include "device/audio/AlsaSink.h"

namespace {

// 32767 / 13.5: 13.5 V at the sensor output reaches full scale at gain 0.
constexpr double fullScalePerVolt = 2427.185185185185;
constexpr double gainStep = 1.4;
constexpr int32_t highestPlayRate = 200000;
constexpr int32_t lowestPlayRate = 1000;
constexpr int paceSteps = 100;
constexpr auto paceStep = std::chrono::milliseconds(5);

// This lock is taken while an output's lock_ is held, so code holding it must not call into an
// output.
struct SharedState {
    std::mutex lock;
    int32_t gain = 0;
    bool clipped = false;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

void setClipped(bool clipped)
{
    std::lock_guard guard(shared().lock);
    shared().clipped = clipped;
}

} // namespace

AudioOutput::SinkFactory AudioOutput::defaultSink()
{
    return [] { return std::make_unique<AlsaSink>(); };
}

AudioOutput::AudioOutput(SinkFactory sinkFactory) : sinkFactory_(std::move(sinkFactory)) {}

AudioOutput::~AudioOutput()
{
    close();
}

void AudioOutput::setGain(int32_t gain)
{
    if (gain >= -50 && gain <= 100) {
        std::lock_guard guard(shared().lock);
        shared().gain = gain;
    }
}

int32_t AudioOutput::gain()
{
    std::lock_guard guard(shared().lock);
    return shared().gain;
}

bool AudioOutput::clipped()
{
    std::lock_guard guard(shared().lock);
    return shared().clipped;
}

// The caller holds lock_. That is why closeLocked is used: close would lock the same mutex a
// second time.
void AudioOutput::fail(AudioError& error, int32_t stage, int32_t code)
{
    error.set(stage, code);
    closeLocked();
}

bool AudioOutput::open(int32_t sourceRate, double speed, int32_t blockLength, const double* data,
    double gainFactor, bool simulated, AudioError& error)
{
    setClipped(false);
    std::lock_guard guard(lock_);
    gainFactor_ = gainFactor;
    closeLocked();
    error.clear();
    // Only the pointer is kept, and playBlock reads through it each time, so the buffer must
    // outlive the open output.
    data_ = data;
    simulated_ = simulated;
    blockLength_ = blockLength;
    sourceLength_ = blockLength;
    if (data == nullptr || blockLength < 1) {
        fail(error, AudioError::invalidData, 0);
        return false;
    }

    // A rate of 0 or below (or not a number) would never reach the playable range.
    double rate = sourceRate * (simulated && speed > 0.0 ? speed : 1.0);
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        fail(error, AudioError::unsupportedSpeed, 0);
        return false;
    }
    int halvings = 0;
    int doublings = 0;
    // A simulated 65536 Hz source at speed 4 asks for 262144 Hz and is halved once to 131072. The
    // range spans more than a factor of 2, so halving cannot fall below it and the second loop
    // never undoes the first.
    while (rate > highestPlayRate) {
        rate /= 2.0;
        ++halvings;
    }
    while (rate < lowestPlayRate) {
        rate *= 2.0;
        ++doublings;
    }
    playRate_ = static_cast<int32_t>(rate);

    if (simulated && halvings > 0) {
        follower_ = std::make_unique<PeakFollower>();
        follower_->init(sourceRate);
        // The peak follower works in place, so it gets a copy and the caller's samples stay
        // unchanged.
        envelope_.assign(static_cast<size_t>(blockLength), 0.0);
        decimator_.setStages(halvings);
        resampled_.assign(static_cast<size_t>(blockLength), 0.0);
        if (!decimatedLength(blockLength, halvings, blockLength_)) {
            fail(error, AudioError::unsupportedSpeed, 0);
            return false;
        }
    } else if (simulated && doublings > 0) {
        interpolator_.setStages(doublings);
        if (!interpolatedLength(blockLength, doublings, blockLength_)) {
            fail(error, AudioError::unsupportedSpeed, 0);
            return false;
        }
        resampled_.assign(static_cast<size_t>(blockLength_), 0.0);
    }

    sink_ = sinkFactory_();
    if (const int result = sink_->connect(); result != 0) {
        fail(error, AudioError::cannotConnect, result);
        return false;
    }
    const int64_t blockBytes = 2 * int64_t(blockLength_);
    const int64_t perSecond = 2 * int64_t(playRate_);
    // At 65536 samples per second and 1024 per block, a second is 131072 bytes and a block 2048.
    // Low water is then 16384 (an eighth of a second, more than two blocks), the start level
    // 147456, high water 278528 and the buffer 2785280 bytes.
    const int64_t lowWater = std::max(perSecond / 8, 2 * blockBytes);
    const int64_t startLevel = lowWater + perSecond;
    const int64_t highWater = startLevel + perSecond;
    const int64_t bufferBytes = 10 * highWater;
    // The levels are computed in 64 bits and tested here, before they are narrowed. The buffer is
    // the largest of them, so if it fits, the others do too.
    if (bufferBytes > std::numeric_limits<int32_t>::max()) {
        fail(error, AudioError::cannotCreateBuffer, 0);
        return false;
    }
    blockBytes_ = static_cast<int32_t>(blockBytes);
    lowWater_ = static_cast<int32_t>(lowWater);
    startLevel_ = static_cast<int32_t>(startLevel);
    highWater_ = static_cast<int32_t>(highWater);
    bufferBytes_ = static_cast<int32_t>(bufferBytes);
    if (const int result = sink_->createBuffer(static_cast<uint32_t>(playRate_), static_cast<uint32_t>(bufferBytes_));
        result != 0) {
        fail(error, AudioError::cannotCreateBuffer, result);
        return false;
    }
    pcm_.assign(static_cast<size_t>(blockLength_), 0);
    Log::instance().print(1,
        L"AUDIO BLOCK DATALEN = %d; BLOCK BUF LEN = %d; SAMPLES PER SECOND = %d; BLOCK TIME = %fms; BUF = %d",
        blockLength_, blockBytes_, playRate_, blockLength_ * 1000.0 / playRate_, bufferBytes_);
    sink_->stop();
    playState_ = 0;
    return true;
}

std::optional<uint32_t> AudioOutput::queued()
{
    return sink_ ? sink_->queuedBytes() : std::nullopt;
}

void AudioOutput::updatePlayState()
{
    const std::optional<uint32_t> position = queued();
    const int64_t queuedBytes = position.value_or(0);
    // An unreadable position counts as both underrun and overrun, so a playing live source is
    // stopped and buffers anew.
    const bool underrun = !position || queuedBytes < lowWater_;
    const bool overrun = !position || queuedBytes > highWater_;
    if (simulated_) {
        // A simulated source starts once more than the low-water level waits. It is not stopped
        // for an under- or overrun here; waitForRoom limits its queue instead.
        if (playState_ >= 0 && queuedBytes > lowWater_) {
            sink_->start();
            playState_ = -1;
        }
        return;
    }
    if (playState_ >= 0) {
        if (queuedBytes >= startLevel_) {
            sink_->start();
            playState_ = -1;
        } else {
            // 64-bit: a large buffer times 100 does not fit 32 bits.
            const int64_t percent = (queuedBytes + blockBytes_) * 100 / startLevel_;
            // The block about to be written is counted in: with a start level of 147456, 71680
            // bytes queued and a block of 2048 give 50 percent.
            playState_ = static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
        }
    } else if (underrun || overrun) {
        // Stopping empties the queue, so the coming block is the first of a new buffering phase up
        // to the start level.
        sink_->stop();
        playState_ = 0;
    }
}

bool AudioOutput::playBlock(AudioError& error)
{
    std::lock_guard guard(lock_);
    if (!sink_) {
        return false;
    }
    const double* samples = data_;
    if (follower_) {
        std::copy(data_, data_ + sourceLength_, envelope_.begin());
        follower_->apply(envelope_.data(), sourceLength_);
        decimator_.decimate(envelope_.data(), resampled_.data(), sourceLength_, blockLength_);
        samples = resampled_.data();
    } else if (interpolator_.stages() > 0) {
        interpolator_.interpolate(data_, sourceLength_, resampled_.data(), blockLength_);
        samples = resampled_.data();
    }

    const int32_t g = gain();
    const double steps = std::pow(gainStep, std::abs(g));
    // Negative gain divides by the same steps: gain 2 multiplies by 1.96, gain -2 divides by it.
    // With gainFactor 1 and gain 1, a sample of 10 gives about 33981 and is clipped to 32767.
    const double scale = gainFactor_ * fullScalePerVolt * (g >= 0 ? steps : 1.0 / steps);
    bool clippedNow = false;
    for (int32_t i = 0; i < blockLength_; ++i) {
        const double value = samples[i] * scale;
        if (value > 32767.0) {
            pcm_[static_cast<size_t>(i)] = 32767;
            clippedNow = true;
        } else if (value < -32767.0) {
            pcm_[static_cast<size_t>(i)] = -32767;
            clippedNow = true;
        } else {
            pcm_[static_cast<size_t>(i)] = static_cast<int16_t>(value);
        }
    }
    setClipped(clippedNow);

    // Runs before the write, because an overrun stop afterwards would throw away the new block as
    // well.
    updatePlayState();
    if (const int result = sink_->write(pcm_.data(), static_cast<uint32_t>(blockLength_)); result != 0) {
        fail(error, AudioError::playError, result);
        return false;
    }
    return true;
}

void AudioOutput::waitForRoom()
{
    for (int step = 0; step < paceSteps; ++step) {
        {
            std::lock_guard guard(lock_);
            // Reading the queue may change the sink's state, as AlsaSink feeds its device there,
            // so it needs the lock. An unreadable position counts as empty and ends the wait.
            if (!sink_ || !simulated_ || playState_ >= 0 || queued().value_or(0) <= uint32_t(lowWater_)) {
                return;
            }
        }
        // Sleeps without the lock, so that another thread can stop or close the output during the
        // wait.
        std::this_thread::sleep_for(paceStep);
    }
}

int32_t AudioOutput::playState() const
{
    std::lock_guard guard(lock_);
    return playState_;
}

void AudioOutput::stopBuffer()
{
    std::lock_guard guard(lock_);
    if (sink_) {
        // The output stays built; its sink and buffers are released by close.
        sink_->stop();
    }
}

void AudioOutput::close()
{
    std::lock_guard guard(lock_);
    closeLocked();
    setClipped(false);
}

// The caller holds lock_. Rate and queue levels keep their last values, while a missing sink makes
// playBlock return false and waitForRoom return at once.
void AudioOutput::closeLocked()
{
    if (sink_) {
        sink_->stop();
    }
    sink_.reset();
    pcm_.clear();
    follower_.reset();
    envelope_.clear();
    decimator_.release();
    interpolator_.release();
    resampled_.clear();
    playState_ = 0;
}
