#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/instrument/ModuleStatus.h"
#include "device/frame/TriggerSourceSettings.h"
#include "device/source/SignalSettings.h"
#include "frame/DecodedBlock.h"
#include "frame/FrameDecoder.h"
#include "signal/detect/LevelCrossingDetector.h"

// Cuts a source's byte chunks into whole sample blocks, checks their heads and block counters,
// and decodes them. Blocks need not be aligned with the chunks.
class SampleStream {
public:
    SampleStream() = default;
    // The view points into this stream's own buffers.
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // True for a usable format; false when the decoder rejects it. The speed is measured unless
    // the tacho levels themselves serve as trigger marks.
    bool init(const FrameFormat& format, bool headFirst, bool computeSpeed);
    // The same for a measuring run: the speed is measured unless the raw tacho gives the marks;
    // processBlock then reports to the status and marks the triggers. The settings, status and
    // trigger settings stay the caller's and must outlive the run; icpCheck says per channel
    // whether a sensor error counts as an ICP error.
    bool init(const FrameFormat& format, bool headFirst, const SignalSettings& settings, k6200::ModuleStatus* status,
        const TriggerSourceSettings& trigger, const std::array<bool, 4>& icpCheck);
    void resetForTransfer();
    void release();

    // Takes bytes of the chunk into the block buffer. True when a whole block is ready, and then
    // chunk and length are advanced past the bytes taken; false when more bytes are needed (the
    // whole chunk was kept and the caller fetches the next one) or the chunk is empty.
    bool assemble(const uint8_t*& chunk, uint32_t& length);

    // Head check of the assembled block, with the counter check when asked: the first block
    // after a start sets the expected counter, every later one must match it (255 wraps to 0).
    int checkHead(bool checkCounter, uint8_t& expected, bool& started) const;

    // Decodes the assembled block into the view; the trigger flags are cleared for the caller.
    bool decodeBlock();
    // Decodes, reports overloads and ICP errors of the requested channels and DC overloads to the
    // status, and marks the triggers.
    bool processBlock();
    // Multiplies the samples of every channel from position k of a rising taper on: the first
    // half of a Hann window of length 2T - 1, so the signal rises from 0 over T samples. Advances
    // k; samples at and after T stay as they are.
    void applyRisingTaper(uint64_t& k, uint64_t T);

    const DecodedBlock& decoded() const { return view_; }
    DecodedBlock& decoded() { return view_; }
    const uint8_t* block() const { return buffer_.data(); }
    uint32_t blockSize() const { return static_cast<uint32_t>(buffer_.size()); }
    const FrameDecoder& decoder() const { return decoder_; }
    void setBlockSpeed(double hertz) { decoder_.setSpeed(hertz); }
    void rawFromValue(int channel, double value, uint8_t out[3]) const { decoder_.rawFromValue(channel, value, out); }
    // The user's trigger: the next processed block of a run starts with a trigger mark, whatever
    // the trigger source. Any thread may ask.
    void requestTrigger() { manualTrigger_.store(true); }

private:
    FrameDecoder decoder_;
    std::vector<uint8_t> buffer_;
    uint32_t fill_ = 0;
    std::vector<uint8_t> trigger_;
    DecodedBlock view_;

    const SignalSettings* settings_ = nullptr;
    k6200::ModuleStatus* status_ = nullptr;
    const TriggerSourceSettings* triggerSource_ = nullptr;
    std::array<bool, 4> icpCheck_ {};
    LevelCrossingDetector levelDetector_;
    std::atomic<bool> manualTrigger_ { false };
};
