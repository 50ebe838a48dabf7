#pragma once

#include <cstdint>

#include "signal/filter/BiquadCascade.h"

// A first-order DC blocker, y[n] = x[n] - x[n-1] + p y[n-1], with its corner near 0.1 Hz. It
// filters a buffer bound at init (none: only the buffers it is handed) or any buffer it is given,
// in place; the state carries from block to block. Before init it passes samples unchanged.
class IirFilter {
public:
    // The pole for the sampling rate: 32768 and below, up to 65536, above.
    static double poleFor(double rate);

    // 0: the one-section state cannot be refused.
    int32_t init(double* buffer, int32_t length, double rate);
    void process();
    void processBuffer(double* buffer, int32_t length);
    void release();
    bool ready() const { return ready_; }

private:
    int32_t length_ = 0;
    double* buffer_ = nullptr;
    BiquadCascade state_;
    bool ready_ = false;
};
