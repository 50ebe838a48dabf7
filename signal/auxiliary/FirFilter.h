#pragma once

#include <cstdint>

#include "signal/filter/AntiAliasFir.h"

// The 87-tap anti-alias low-pass with its own delay line, for blocks of any length (long blocks
// are filtered in pieces, so nothing is allocated after init).
class FirFilter {
public:
    static constexpr uint32_t pieceLength = 8192;

    void init();
    // False before init. in and out may be the same array.
    bool filter(const double* in, double* out, int32_t length);
    bool filterInPlace(double* x, int32_t length) { return filter(x, x, length); }
    void release();

private:
    AntiAliasFir fir_;
    bool ready_ = false;
};
