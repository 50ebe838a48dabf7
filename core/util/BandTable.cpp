/*
 * Finds steps in a doubling table of bands and sampling rates that is computed by shifting, not
 * stored. Both searches share one loop and differ only in the column they compare.
 */
#include "core/util/BandTable.h"

namespace {

// The last step, 64 << 17 = 8388608, still fits 32 bits.
constexpr int kSteps = 18;
constexpr int32_t kFirstBand = 25;
constexpr int32_t kFirstRate = 64;

// Gives step k (the last step when k is past the table) to the outputs that are present.
void giveStep(int k, int32_t* bandOut, int32_t* rateOut)
{
    if (bandOut != nullptr) {
        *bandOut = kFirstBand << k;
    }
    if (rateOut != nullptr) {
        *rateOut = kFirstRate << k;
    }
}

bool findStep(double request, int32_t first, int32_t* bandOut, int32_t* rateOut)
{
    for (int k = 0; k < kSteps; ++k) {
        // A request of 400 stops at k = 4, since 25 << 4 = 400, and gives rate 1024; 401 takes the
        // next step.
        if (static_cast<double>(first << k) >= request) {
            giveStep(k, bandOut, rateOut);
            return true;
        }
    }
    giveStep(kSteps - 1, bandOut, rateOut);
    return false;
}

} // namespace

bool findBandStep(double band, int32_t* bandOut, int32_t* rateOut)
{
    return findStep(band, kFirstBand, bandOut, rateOut);
}

bool findRateStep(double rate, int32_t* bandOut, int32_t* rateOut)
{
    return findStep(rate, kFirstRate, bandOut, rateOut);
}

int32_t samplingRateForBand(double band)
{
    int32_t rate = 0;
    // The result can be ignored because the rate is filled in even above the table.
    findBandStep(band, nullptr, &rate);
    return rate;
}

int32_t rateDivisorFromCode(uint8_t code)
{
    switch (code) {
    case 1:
        return 8;
    case 2:
        return 16;
    case 3:
        return 32;
    case 4:
        return 64;
    default:
        return 4;
    }
}
