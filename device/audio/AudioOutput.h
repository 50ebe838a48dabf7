#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "device/audio/AudioError.h"
#include "device/audio/AudioSink.h"
#include "signal/auxiliary/MultiStageResampler.h"
#include "signal/auxiliary/PeakFollower.h"

// Streams the blocks of one channel to the loudspeaker as 16-bit samples. A live source keeps its
// rate (halved or doubled into the range the sound system plays) and restarts playing after an
// under- or overrun; a replayed or simulated source is resampled to the playback speed and paced
// by the loudspeaker. Its calls may come from two threads: the measuring loop plays, the screens
// stop.
class AudioOutput {
public:
    using SinkFactory = std::function<std::unique_ptr<AudioSink>()>;
    // The machine's default sound device.
    static SinkFactory defaultSink();

    explicit AudioOutput(SinkFactory sinkFactory = defaultSink());
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // data holds blockLength samples (physical units, gainFactor volts per unit x 1000) before
    // every playBlock. False, with the error set and logged, when the output cannot be built.
    bool open(int32_t sourceRate, double speed, int32_t blockLength, const double* data,
        double gainFactor, bool simulated, AudioError& error);
    // Plays the block now in data; false (and closed) on failure.
    bool playBlock(AudioError& error);
    // Simulated sources while playing: waits, 5 ms at a time and at most 100 times, until no more
    // than the low-water level is queued.
    void waitForRoom();
    void stopBuffer();
    void close();

    // -1 playing, 0..100 buffering progress in percent.
    int32_t playState() const;
    int32_t playRate() const { return playRate_; }
    int32_t blockLength() const { return blockLength_; }
    int32_t blockBytes() const { return blockBytes_; }
    int32_t lowWater() const { return lowWater_; }
    int32_t startLevel() const { return startLevel_; }
    int32_t highWater() const { return highWater_; }
    int32_t bufferBytes() const { return bufferBytes_; }
    bool simulated() const { return simulated_; }
    // The 16-bit samples of the last block.
    const std::vector<int16_t>& pcm() const { return pcm_; }

    // The listening gain, -50 .. 100 steps of 1.4; others are ignored.
    static void setGain(int32_t gain);
    static int32_t gain();
    // The last block played had samples beyond full scale.
    static bool clipped();

private:
    void closeLocked();
    void fail(AudioError& error, int32_t stage, int32_t code);
    // Play state before a block is written.
    void updatePlayState();
    std::optional<uint32_t> queued();

    SinkFactory sinkFactory_;
    mutable std::mutex lock_;
    std::unique_ptr<AudioSink> sink_;
    const double* data_ = nullptr;
    int32_t blockLength_ = 0;
    bool simulated_ = false;
    int32_t playRate_ = 0;
    std::vector<int16_t> pcm_;
    int32_t playState_ = 0;
    int32_t blockBytes_ = 0;
    int32_t lowWater_ = 0;
    int32_t startLevel_ = 0;
    int32_t highWater_ = 0;
    int32_t bufferBytes_ = 0;
    double gainFactor_ = 1.0;
    int32_t sourceLength_ = 0;
    std::unique_ptr<PeakFollower> follower_;
    std::vector<double> envelope_;
    MultiStageResampler decimator_;
    MultiStageResampler interpolator_;
    std::vector<double> resampled_;
};
