#pragma once

#include <cstdint>

#include "signal/filter/BiquadCascade.h"

// A first-order DC blocker, y[n] = x[n] - x[n-1] + p y[n-1], with its corner near 0.1 Hz. It
// either filters a buffer bound at init in place, or any buffer it is given; the state carries
// from block to block. Until init succeeds it passes samples unchanged.
class IirFilter {
public:
    // The pole for the sampling rate: 32768 and below, up to 65536, above.
    static double poleFor(double rate);

    // 0, or -1 (and no filter) for a null buffer or a length below 1.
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
