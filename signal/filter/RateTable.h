#pragma once

#include <cstdint>

// The sampling rates the filter tree works with and the frequency range of each
// (32 Hz .. 65536 Hz by halvings, and 196608 Hz, which is never decimated).
namespace FilterRates {

// The frequency range of a table rate (12800 for 32768); false for other rates.
bool rangeFromSamplingRate(int32_t rate, float& range);
// The rate of the smallest range at or above fmax; 196608 above 25600 Hz.
int32_t rateForFmax(float fmax);
// Halvings from rate a down to rate b; 0 when equal; -1 when a is 196608 or a rate is not in the table.
int32_t decimationSteps(int32_t a, int32_t b);

} // namespace FilterRates
