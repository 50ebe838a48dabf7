#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/BlockLayout.h"
#include "frame/ByteDelayLine.h"
#include "frame/DecodedBlock.h"
#include "frame/FrameFormat.h"
#include "frame/TachoSpeedMeter.h"

// The codec of sample blocks. Decoding turns one block into physical per-channel values, DC
// values, overload and sensor flags, the delayed tacho levels and, when asked, the speed measured
// from them; encoding writes values back into the same layout. Every array is sized at set-up;
// neither direction allocates.
class FrameDecoder {
public:
    // False when the format cannot describe a block (no frames, too many, or a trailer that
    // cannot hold the head); the decoder is then released. Without computeSpeed the pulse flags
    // are the tacho levels themselves and the speed stays 0.
    bool setup(const FrameFormat& format, bool headFirst, bool computeSpeed);
    void release();
    // Clears the running state (tacho delay and speed meter) before a new sequence of blocks.
    void reset();

    // checkBlockHead on the head inside a whole block.
    int checkHeadAt(const uint8_t* block) const;
    // Decodes a whole block of blockSize() bytes; false (nothing decoded) for a shorter buffer.
    bool DecodeFrame(const uint8_t* block, size_t length);
    // The 24-bit code of a physical value of a channel (0..3), as the record writer stores it.
    void rawFromValue(int channel, double value, uint8_t out[3]) const;
    // Writes the frames of a block: samplesPerBlock() values of each slot channel (values[c] must
    // not be null for them) as DecodeFrame reads them back, and the pulse flags (null: none) as
    // tacho bits. The head is left to the caller, at headOffset().
    void encodeFrames(const std::array<const double*, 4>& values, const uint8_t* pulses, uint8_t* block) const;

    // The physical values of a channel (0..3), for a caller that reshapes them in place.
    double* samplesOf(int channel) { return samples_[channel].data(); }
    // Every sample of the block runs at this speed (a speed found without the tacho).
    void setSpeed(double hertz);

    // Points a view at the decoder's arrays; the trigger flags belong to the caller.
    void fillView(DecodedBlock& view) const;

    const FrameFormat& format() const { return format_; }
    const BlockLayout& layout() const { return layout_; }
    int32_t blockSize() const { return layout_.blockSize(); }
    int32_t samplesPerBlock() const { return n_; }
    int32_t headOffset() const { return layout_.headOffset(); }
    double scale(int channel) const { return scale_[channel]; }

private:
    void initSpeedMeter();
    // The samples and overload flags of a whole block.
    void decodeSamples(const uint8_t* block);

    FrameFormat format_;
    BlockLayout layout_;
    bool ready_ = false;
    bool computeSpeed_ = false;
    int32_t n_ = 0;
    std::array<double, 4> scale_{};

    ByteDelayLine tachoDelay_;
    TachoSpeedMeter speedMeter_;

    std::vector<uint8_t> tacho_;
    // The block's last frame, with room for reading past its end.
    std::vector<uint8_t> lastFrame_;
    std::vector<uint8_t> pulses_;
    std::vector<double> speed_;
    std::array<std::vector<double>, 4> samples_;
    uint8_t pulseSeen_ = 0;
    std::array<uint8_t, 4> overload_{};
    std::array<uint8_t, 4> sensorError_{};
    std::array<double, 4> dc_{};
    std::array<uint8_t, 4> dcOverload_{};
};
