#pragma once

#include <cstdint>
#include <vector>

#include "signal/filter/AntiAliasFir.h"

// Halves or doubles a signal's rate in n stages of the anti-alias filter. The filters carry their
// state from call to call, so successive blocks form one signal. A stage's buffers grow to the
// longest block it has seen (once, for blocks of constant length).
class MultiStageResampler {
public:
    void setStages(int32_t n);
    int32_t stages() const { return static_cast<int32_t>(stages_.size()); }
    // out (room for length samples) = in decimated n times; false when a stage meets an odd
    // length or the result is not the expected length.
    bool decimate(const double* in, double* out, int32_t length, int32_t expected);
    // out (room for expected samples) = in interpolated n times; false when a stage would pass the
    // expected length or ends short of it.
    bool interpolate(const double* in, int32_t length, double* out, int32_t expected);
    void release();

private:
    struct Stage {
        AntiAliasFir fir;
        uint32_t capacity = 0;
        AntiAliasFir::Use use = AntiAliasFir::Use::filter;
    };
    void prepare(Stage& stage, uint32_t length, AntiAliasFir::Use use);

    std::vector<Stage> stages_;
};

// The length after n halvings, each of an even length; false for a length below 1 or n below 0.
bool decimatedLength(int32_t length, int32_t n, int32_t& out);
// length x 2^n; false for a length below 1, n below 0, or a result beyond 32 bits.
bool interpolatedLength(int32_t length, int32_t n, int32_t& out);
