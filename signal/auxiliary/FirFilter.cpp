/*
 * Feeds a block to one FIR in pieces of at most 8192 samples, so 20000 samples pass as 8192, 8192
 * and 3616. A length of zero succeeds without touching the filter.
 */
#include "signal/auxiliary/FirFilter.h"

#include <algorithm>

void FirFilter::init()
{
    fir_.init(pieceLength, AntiAliasFir::Use::filter);
    ready_ = true;
}

bool FirFilter::filter(const double* in, double* out, int32_t length)
{
    if (!ready_ || length < 0) {
        return false;
    }
    for (int32_t done = 0; done < length;) {
        const auto n = static_cast<uint32_t>(std::min<int32_t>(length - done, pieceLength));
        fir_.filter(in + done, out + done, n);
        done += static_cast<int32_t>(n);
    }
    return true;
}

void FirFilter::release()
{
    fir_.release();
    ready_ = false;
}
