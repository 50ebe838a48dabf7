/*
 * Looks up sampling rates and frequency ranges in two tables matched by index, where neighbours up
 * to 65536 are one halving apart, so index differences count halvings.
 */
#include "signal/filter/RateTable.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<int32_t, 13> rates
    = { 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 196608 };
constexpr std::array<float, 13> ranges
    = { 12.5f, 25.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f, 1600.0f, 3200.0f, 6400.0f, 12800.0f, 25600.0f, 90000.0f };

int indexOf(int32_t rate)
{
    for (size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] == rate) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

namespace FilterRates {

bool rangeFromSamplingRate(int32_t rate, float& range)
{
    const int i = indexOf(rate);
    if (i < 0) {
        return false;
    }
    range = ranges[i];
    return true;
}

int32_t rateForFmax(float fmax)
{
    for (size_t i = 0; i + 1 < ranges.size(); ++i) {
        // The ranges ascend, so the first hit is the smallest one: 300 Hz gives range 400 and rate
        // 1024.
        if (ranges[i] >= fmax) {
            return rates[i];
        }
    }
    return rates.back();
}

int32_t decimationSteps(int32_t a, int32_t b)
{
    if (a == b) {
        return 0;
    }
    const int ia = indexOf(a);
    const int ib = indexOf(b);
    // 196608 is three times 65536, so its distance in the table is no count of halvings.
    if (a == rates.back() || ia < 0 || ib < 0) {
        return -1;
    }
    // From 65536 to 8192 this is 11 - 8 = 3.
    return ia - ib;
}

} // namespace FilterRates
