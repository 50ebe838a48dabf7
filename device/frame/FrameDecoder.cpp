/*
 * Turns one raw sample block into scaled per-channel samples, tacho levels, pulses, speed and
 * status flags, and can write frames back in the same layout. setup must succeed before
 * DecodeFrame accepts a block; it sizes the buffers that fillView then exposes by pointer, and
 * DecodeFrame refills them in place. The tacho delay line and the speed meter carry their state
 * from block to block until reset or the next setup.
 */
#include "device/frame/FrameDecoder.h"

#include <algorithm>

#include "device/frame/BlockHead.h"
#include "device/frame/Sample24.h"

namespace {

// A sample whose top byte lies within two steps of either end of the range is an overload.
bool isOverloadByte(uint8_t top)
{
    // As an unsigned byte the two ends of the signed range meet at 0x7F and 0x80, so one interval
    // covers both. The positive side starts at 0x7E0000, about 98.4 % of full scale.
    return top >= 0x7E && top <= 0x82;
}

} // namespace

// The speed meter's tolerance of tacho glitches: a pulse closer than an eighth of the last period
// is ignored, ten in a row stop the meter.
constexpr int GlitchRatio = 8;
constexpr int GlitchLimit = 10;

bool FrameDecoder::setup(const FrameFormat& format, bool headFirst, bool computeSpeed)
{
    // Releasing first leaves the decoder not ready if the layout rejects the format.
    release();
    if (!layout_.setup(format, headFirst)) {
        return false;
    }
    format_ = format;
    computeSpeed_ = computeSpeed;
    n_ = layout_.samplesPerBlock();
    for (int c = 0; c < 4; ++c) {
        scale_[c] = format.scale(c);
        samples_[c].assign(n_, 0.0);
    }
    tacho_.assign(n_, 0);
    pulses_.assign(n_, 0);
    speed_.assign(n_, 0.0);
    dc_.fill(0.0);
    dcOverload_.fill(0);
    overload_.fill(0);
    sensorError_.fill(0);
    pulseSeen_ = 0;

    // A stored format's delay beyond one block cannot be genuine; it must not cost a huge ring.
    const bool delayUsable = format.adcDelay >= 0 && format.adcDelay <= n_;
    // An unusable delay becomes 0 instead of making setup fail.
    tachoDelay_.init(delayUsable ? format.adcDelay : 0);
    initSpeedMeter();
    ready_ = true;
    return true;
}

void FrameDecoder::initSpeedMeter()
{
    speedMeter_.init(format_.sampleRate, format_.pulsesPerRevolution, format_.minimumSpeed, GlitchRatio, GlitchLimit);
}

void FrameDecoder::release()
{
    ready_ = false;
    tacho_ = {};
    pulses_ = {};
    speed_ = {};
    for (auto& channel : samples_) {
        channel = {};
    }
    n_ = 0;
    layout_ = {};
}

void FrameDecoder::reset()
{
    // Only the running state is cleared; the buffers stay in place, so pointers handed out by
    // fillView remain valid.
    tachoDelay_.clear();
    initSpeedMeter();
    pulseSeen_ = 0;
}

int FrameDecoder::checkHeadAt(const uint8_t* block) const
{
    return checkBlockHead(block + layout_.headOffset());
}

bool FrameDecoder::DecodeFrame(const uint8_t* block, size_t length)
{
    if (!ready_ || block == nullptr || length < static_cast<size_t>(layout_.blockSize())) {
        return false;
    }
    const uint8_t* head = block + layout_.headOffset();
    for (int c = 0; c < 4; ++c) {
        overload_[c] = 0;
        // Channel 0 is bit 7 of the error byte and channel 3 is bit 4.
        sensorError_[c] = (head[BlockHead::SensorErrorOffset] & (0x80 >> c)) != 0;
        const int16_t raw = blockHeadDcWord(head, c);
        dc_[c] = raw * DcMillivoltsPerCount;
        dcOverload_[c] = raw == 0x7FFF;
    }

    int32_t i = 0;
    for (int32_t frame = 0; frame < layout_.framesPerBlock(); ++frame) {
        const uint8_t* bytes = layout_.frameAt(block, frame);
        const uint8_t tachoByte = layout_.tachoByte(bytes);
        for (int sub = 0; sub < SubSamplesPerFrame; ++sub, ++i) {
            // The slot order decides which channel the next three bytes belong to. A channel
            // without a slot is not written here and keeps the zeros from setup.
            for (int c : layout_.slotChannels()) {
                samples_[c][i] = readSample24(bytes) * scale_[c];
                // The flag accumulates over the block, so a single sample near full scale marks
                // the whole block.
                overload_[c] |= isOverloadByte(bytes[2]);
                bytes += 3;
            }
            tacho_[i] = tachoDelay_.push((tachoByte >> sub) & 1);
            if (computeSpeed_) {
                bool newValue = false;
                speedMeter_.addSample(tacho_[i] != 0, newValue);
                pulses_[i] = newValue;
                speed_[i] = speedMeter_.speed();
            } else {
                // Without the speed meter the pulses are plain levels, so a tacho high for five
                // samples gives five marks.
                pulses_[i] = tacho_[i];
            }
        }
    }
    pulseSeen_ = speedMeter_.changed();
    speedMeter_.decay();
    return true;
}

void FrameDecoder::rawFromValue(int channel, double value, uint8_t out[3]) const
{
    valueToRaw24(value, scale_[channel & 3], out);
}

void FrameDecoder::encodeFrames(const std::array<const double*, 4>& values, const uint8_t* pulses, uint8_t* block) const
{
    // Writes only samples and tacho bytes, leaving the head to the caller. Pulses go out without
    // the tacho delay, and null pulses give zero tacho bytes.
    int32_t i = 0;
    for (int32_t frame = 0; frame < layout_.framesPerBlock(); ++frame) {
        uint8_t* const frameStart = layout_.frameAt(block, frame);
        uint8_t* bytes = frameStart;
        uint8_t tachoByte = 0;
        for (int sub = 0; sub < SubSamplesPerFrame; ++sub, ++i) {
            for (int c : layout_.slotChannels()) {
                rawFromValue(c, values[c][i], bytes);
                bytes += 3;
            }
            if (pulses != nullptr && pulses[i] != 0) {
                tachoByte |= static_cast<uint8_t>(1u << sub);
            }
        }
        frameStart[layout_.frameSize() - 1] = tachoByte;
    }
}

void FrameDecoder::fillView(DecodedBlock& view) const
{
    // The view borrows these buffers, so it must be filled again after each setup.
    view.N = n_;
    view.pulseSeen = &pulseSeen_;
    view.tacho = tacho_.data();
    view.pulses = pulses_.data();
    view.speed = speed_.data();
    view.speed2 = speed_.data();
    for (int c = 0; c < 4; ++c) {
        view.samples[c] = samples_[c].data();
    }
    view.overload = overload_.data();
    view.sensorError = sensorError_.data();
    view.dc = dc_.data();
    view.dcOverload = dcOverload_.data();
}

void FrameDecoder::setSpeed(double hertz)
{
    // With speed measurement on, the next DecodeFrame overwrites this; otherwise the value stays
    // for later blocks.
    std::fill(speed_.begin(), speed_.end(), hertz);
}
