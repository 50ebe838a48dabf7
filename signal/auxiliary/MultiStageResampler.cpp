/*
 * Copies the input to the output array once and then runs the stages in place there, each working
 * on the length the one before has left. Lengths are checked stage by stage, so a call that
 * returns false may already have advanced the earlier filters and overwritten part of the output.
 */
#include "signal/auxiliary/MultiStageResampler.h"

#include <algorithm>
#include <limits>

void MultiStageResampler::setStages(int32_t n)
{
    // New stages drop all filter state. With n of zero or less there are none, and both directions
    // become a plain copy.
    stages_ = std::vector<Stage>(static_cast<size_t>(std::max(n, 0)));
}

void MultiStageResampler::prepare(Stage& stage, uint32_t length, AntiAliasFir::Use use)
{
    // A fresh stage has the use "filter", so its first block sets it up whatever the length.
    if (length > stage.capacity || use != stage.use) {
        stage.fir.init(length, use);
        stage.capacity = length;
        stage.use = use;
    }
}

bool MultiStageResampler::decimate(const double* in, double* out, int32_t length, int32_t expected)
{
    if (length < 0) {
        return false;
    }
    std::copy(in, in + length, out);
    for (Stage& stage : stages_) {
        if (length % 2 != 0) {
            return false;
        }
        prepare(stage, static_cast<uint32_t>(length), AntiAliasFir::Use::decimate);
        int32_t phase = 0;
        length = static_cast<int32_t>(stage.fir.decimate(out, out, static_cast<uint32_t>(length), phase));
        // An even length must bring the phase back to 0; anything else would shift the next
        // block's samples.
        if (phase != 0) {
            return false;
        }
    }
    return length == expected;
}

bool MultiStageResampler::interpolate(const double* in, int32_t length, double* out, int32_t expected)
{
    if (length < 0 || length > expected) {
        return false;
    }
    std::copy(in, in + length, out);
    for (Stage& stage : stages_) {
        // Checked before the stage writes, so out is not overrun. The product is taken in 64 bits
        // because a length of 2^30 would overflow when doubled.
        if (2 * static_cast<int64_t>(length) > expected) {
            return false;
        }
        prepare(stage, static_cast<uint32_t>(length), AntiAliasFir::Use::interpolate);
        stage.fir.interpolate(out, out, static_cast<uint32_t>(length), 0);
        length *= 2;
    }
    return length == expected;
}

void MultiStageResampler::release()
{
    stages_.clear();
}

bool decimatedLength(int32_t length, int32_t n, int32_t& out)
{
    if (length < 1 || n < 0) {
        return false;
    }
    for (int32_t stage = 0; stage < n; ++stage) {
        if (length % 2 != 0) {
            return false;
        }
        length /= 2;
    }
    out = length;
    return true;
}

bool interpolatedLength(int32_t length, int32_t n, int32_t& out)
{
    if (length < 1 || n < 0) {
        return false;
    }
    int64_t result = length;
    for (int32_t stage = 0; stage < n; ++stage) {
        result *= 2;
        // Leaving at the first excess keeps the 64-bit value from overflowing for a large n.
        if (result > std::numeric_limits<int32_t>::max()) {
            return false;
        }
    }
    out = static_cast<int32_t>(result);
    return true;
}
