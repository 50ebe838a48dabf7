#include "device/frame/FrameDecoder.h"

#include <algorithm>

#include "device/frame/BlockHead.h"
#include "device/frame/Sample24.h"

namespace {

// A sample whose top byte lies within two steps of either end of the range is an overload.
bool isOverloadByte(uint8_t top)
{
    return top >= 0x7E && top <= 0x82;
}

} // namespace

// The speed meter's tolerance of tacho glitches: a pulse closer than an eighth of the last period
// is ignored, ten in a row stop the meter.
constexpr int GlitchRatio = 8;
constexpr int GlitchLimit = 10;

bool FrameDecoder::setup(const FrameFormat& format, bool headFirst, bool computeSpeed)
{
    release();
    if (format.framesPerBlock <= 0 || format.framesPerBlock > MaxFramesPerBlock
        || format.trailerSize < static_cast<int32_t>(BlockHead::Size)) {
        return false;
    }
    format_ = format;
    computeSpeed_ = computeSpeed;
    frameSize_ = format.frameSize();
    dataSize_ = format.dataSize();
    blockSize_ = format.blockSize();
    n_ = format.samplesPerBlock();
    headOffset_ = headFirst ? 0 : dataSize_;
    dataOffset_ = headFirst ? static_cast<int32_t>(BlockHead::Size) : 0;

    // A map that names a channel twice or one outside 0..3 must not make a frame read more
    // bytes than its enabled channels occupy.
    slotChannels_.clear();
    for (int32_t channel : format.inputMap) {
        if (channel >= 0 && channel < 4 && format.acOn[channel]
            && std::find(slotChannels_.begin(), slotChannels_.end(), channel) == slotChannels_.end()) {
            slotChannels_.push_back(channel);
        }
    }

    for (int c = 0; c < 4; ++c) {
        scale_[c] = format.calibration[c] * MillivoltsPerCount / format.sensitivity[c];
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
    blockSize_ = 0;
}

void FrameDecoder::reset()
{
    tachoDelay_.clear();
    initSpeedMeter();
    pulseSeen_ = 0;
}

int FrameDecoder::checkHeadAt(const uint8_t* block) const
{
    return checkBlockHead(block + headOffset_);
}

bool FrameDecoder::DecodeFrame(const uint8_t* block, size_t length)
{
    if (!ready_ || block == nullptr || length < static_cast<size_t>(blockSize_)) {
        return false;
    }
    const uint8_t* head = block + headOffset_;
    for (int c = 0; c < 4; ++c) {
        overload_[c] = 0;
        sensorError_[c] = (head[BlockHead::SensorErrorOffset] & (0x80 >> c)) != 0;
        const uint8_t* word = head + BlockHead::DcOffset + 2 * c;
        const auto raw = static_cast<int16_t>((word[0] << 8) | word[1]);
        dc_[c] = raw * DcMillivoltsPerCount;
        dcOverload_[c] = raw == 0x7FFF;
    }

    int32_t i = 0;
    for (int32_t frame = 0; frame < format_.framesPerBlock; ++frame) {
        const uint8_t* frameStart = block + dataOffset_ + frame * frameSize_;
        const uint8_t tachoByte = frameStart[frameSize_ - 1];
        const uint8_t* bytes = frameStart;
        for (int sub = 0; sub < 8; ++sub, ++i) {
            for (int c : slotChannels_) {
                samples_[c][i] = readSample24(bytes) * scale_[c];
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

void FrameDecoder::fillView(DecodedBlock& view) const
{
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
