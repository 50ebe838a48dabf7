#include "frame/FrameDecoder.h"

#include <algorithm>
#include <cstring>

#include "frame/BlockHead.h"
#include "frame/Sample24.h"
#include "platform/TargetClones.h"

namespace {

// Casts between these vector types reinterpret the bits.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint8_t Bytes32 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));
typedef uint32_t Uint8 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(8 * sizeof(double))));

// The tacho level of each sub-sample, by the frame's tacho byte: bit l for sub-sample l.
constexpr auto tachoLevels = [] {
    std::array<std::array<uint8_t, SubSamplesPerFrame>, 256> levels {};
    for (int byte = 0; byte < 256; ++byte) {
        for (int sub = 0; sub < SubSamplesPerFrame; ++sub) {
            levels[byte][sub] = static_cast<uint8_t>((byte >> sub) & 1);
        }
    }
    return levels;
}();

// The samples of whole frames of K slots, a frame at a time. Sub-samples u and u + 4 are read into
// the two halves of one vector and shuffled so that slot s lies in the top three bytes of 32-bit
// lane s of each half (its low byte also in the lowest, where the sign-extending shift drops it).
// Interleaving the four vectors turns them slot-major: the eight samples of a slot side by side,
// converted and scaled at once. A sample whose top byte lies within two steps of either end of the
// range is an overload; the flags gather per slot. Every frame needs 16 readable bytes from the
// start of its last sub-sample.
template <int K>
[[gnu::always_inline]] inline void decodeFramesOf(
    const uint8_t* frames, int32_t count, int32_t frameSize, double* const* out, const double* scales, Uint8& overloads)
{
    constexpr int32_t subSampleSize = 3 * K;
    constexpr int s1 = K > 1 ? 3 : 0;
    constexpr int s2 = K > 2 ? 6 : 0;
    constexpr int s3 = K > 3 ? 9 : 0;
    Uint8 overload = overloads;
    for (int32_t f = 0; f < count; ++f) {
        const uint8_t* frame = frames + f * frameSize;
        Int8 v[4];
        for (int u = 0; u < 4; ++u) {
            Bytes16 first;
            Bytes16 second;
            std::memcpy(&first, frame + u * subSampleSize, sizeof first);
            std::memcpy(&second, frame + (u + 4) * subSampleSize, sizeof second);
            const Bytes32 bytes = __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
            const auto lanes = (Uint8)(__builtin_shufflevector(bytes, bytes, 0, 0, 1, 2, s1, s1, s1 + 1, s1 + 2, s2, s2,
                s2 + 1, s2 + 2, s3, s3, s3 + 1, s3 + 2, 16, 16, 17, 18, 16 + s1, 16 + s1, 17 + s1, 18 + s1, 16 + s2,
                16 + s2, 17 + s2, 18 + s2, 16 + s3, 16 + s3, 17 + s3, 18 + s3));
            overload |= (Uint8)((lanes >> 24) - 0x7E <= 4);
            v[u] = (Int8)lanes >> 8;
        }
        const Int8 low01 = __builtin_shufflevector(v[0], v[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const Int8 low23 = __builtin_shufflevector(v[2], v[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const Int8 high01 = __builtin_shufflevector(v[0], v[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const Int8 high23 = __builtin_shufflevector(v[2], v[3], 2, 10, 3, 11, 6, 14, 7, 15);
        const Int8 bySlot[4] = {
            __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13),
            __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15),
            __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13),
            __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15),
        };
        for (int s = 0; s < K; ++s) {
            const Double8 values = __builtin_convertvector(bySlot[s], Double8) * scales[s];
            std::memcpy(out[s] + f * SubSamplesPerFrame, &values, sizeof values);
        }
    }
    overloads = overload;
}

// Built also for processors with 256-bit vectors and byte shuffles, chosen at run time.
ORV_TARGET_CLONES("arch=x86-64-v3", "default") void decodeFrames(const uint8_t* frames, int32_t count,
    int32_t frameSize, int slots, double* const* out, const double* scales, Uint8& overloads)
{
    switch (slots) {
    case 1:
        decodeFramesOf<1>(frames, count, frameSize, out, scales, overloads);
        break;
    case 2:
        decodeFramesOf<2>(frames, count, frameSize, out, scales, overloads);
        break;
    case 3:
        decodeFramesOf<3>(frames, count, frameSize, out, scales, overloads);
        break;
    default:
        decodeFramesOf<4>(frames, count, frameSize, out, scales, overloads);
        break;
    }
}

} // namespace

// The speed meter's tolerance of tacho glitches: a pulse closer than an eighth of the last period
// is ignored, ten in a row stop the meter.
constexpr int GlitchRatio = 8;
constexpr int GlitchLimit = 10;

bool FrameDecoder::setup(const FrameFormat& format, bool headFirst, bool computeSpeed)
{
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
    lastFrame_.assign(layout_.frameSize() + 16, 0);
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
    lastFrame_ = {};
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
        sensorError_[c] = (head[BlockHead::SensorErrorOffset] & (0x80 >> c)) != 0;
        const int16_t raw = blockHeadDcWord(head, c);
        dc_[c] = raw * DcMillivoltsPerCount;
        dcOverload_[c] = raw == 0x7FFF;
    }

    decodeSamples(block);
    const int32_t frames = layout_.framesPerBlock();
    for (int32_t frame = 0; frame < frames; ++frame) {
        std::memcpy(tacho_.data() + frame * SubSamplesPerFrame,
            &tachoLevels[layout_.tachoByte(layout_.frameAt(block, frame))], SubSamplesPerFrame);
    }
    tachoDelay_.delayInPlace(tacho_.data(), tacho_.size());
    if (computeSpeed_) {
        speedMeter_.addSamples(tacho_.data(), static_cast<uint32_t>(n_), pulses_.data(), speed_.data());
    } else {
        std::copy(tacho_.begin(), tacho_.end(), pulses_.begin());
    }
    pulseSeen_ = speedMeter_.changed();
    speedMeter_.decay();
    return true;
}

void FrameDecoder::decodeSamples(const uint8_t* block)
{
    const auto& slots = layout_.slotChannels();
    const int k = std::min(static_cast<int>(slots.size()), 4);
    if (k == 0) {
        return;
    }
    std::array<double*, 4> out {};
    std::array<double, 4> scales {};
    for (int s = 0; s < k; ++s) {
        out[s] = samples_[slots[s]].data();
        scales[s] = scale_[slots[s]];
    }
    Uint8 overloads {};
    const int32_t frames = layout_.framesPerBlock();
    const int32_t frameSize = layout_.frameSize();
    // The last frame's final loads would reach past a block that ends with it: it is read from a
    // copy with room behind it.
    decodeFrames(layout_.frameAt(block, 0), frames - 1, frameSize, k, out.data(), scales.data(), overloads);
    std::copy(layout_.frameAt(block, frames - 1), layout_.frameAt(block, frames - 1) + frameSize, lastFrame_.begin());
    for (int s = 0; s < k; ++s) {
        out[s] += (frames - 1) * SubSamplesPerFrame;
    }
    decodeFrames(lastFrame_.data(), 1, frameSize, k, out.data(), scales.data(), overloads);
    for (int s = 0; s < k; ++s) {
        overload_[slots[s]] |= overloads[s] != 0 || overloads[s + 4] != 0 ? 1 : 0;
    }
}

void FrameDecoder::rawFromValue(int channel, double value, uint8_t out[3]) const
{
    valueToRaw24(value, scale_[channel & 3], out);
}

void FrameDecoder::encodeFrames(const std::array<const double*, 4>& values, const uint8_t* pulses, uint8_t* block) const
{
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
    std::fill(speed_.begin(), speed_.end(), hertz);
}
