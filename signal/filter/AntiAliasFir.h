#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The 87-tap linear-phase low-pass shared by every decimating and interpolating filter: pass band
// to 0.195 fs, at least 98 dB down from 0.25 fs, group delay 43 samples. One object holds the delay
// line of one filter; it carries from block to block so consecutive blocks form one signal.
// The loops run over the output index with the taps outside, which the compiler vectorises.
class AntiAliasFir {
public:
    static constexpr int tapCount = 87;
    static const std::array<double, tapCount>& taps();

    // How the filter will be used, which decides the work buffers it needs.
    enum class Use { filter, decimate, interpolate };
    // Sizes the work buffers for blocks of up to maxInputLength samples and clears the delay line.
    // One object serves one use.
    void init(uint32_t maxInputLength, Use use);
    void release();

    // out[0..n) = FIR of in[0..n). in and out may be the same array.
    void filter(const double* in, double* out, uint32_t n);
    // Filters n samples and keeps every second output, starting at the given phase (0 or 1); the
    // phase is updated for the next block. Returns the number of samples written.
    uint32_t decimate(const double* in, double* out, uint32_t n, int32_t& phase);
    // Inserts a zero beside every sample (the sample at the given phase of each pair), filters and
    // doubles: 2n samples out.
    void interpolate(const double* in, double* out, uint32_t n, int32_t phase);

private:
    static constexpr uint32_t history = tapCount - 1;
    double* appendToLine(const double* in, uint32_t n);
    void keepHistory(uint32_t n);

    // The last 86 input samples, then the current block (zero-stuffed when interpolating).
    std::vector<double> line_;
    // Decimating: runs of the line side by side, one per vector lane.
    std::vector<double> rows_;
    uint32_t capacity_ = 0; // input samples per call
};
