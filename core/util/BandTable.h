#pragma once

#include <cstdint>

// The band steps of the measuring units: band 25 x 2^k Hz with sampling rate 64 x 2^k per second
// (2.56 samples per Hz), k = 0 to 17. A line count takes the same table: its step's rate is the
// FFT length (400 lines -> 1024).

// The first step whose band is at least the request; false above the table, with its last step.
// Either output may be null.
bool findBandStep(double band, int32_t* bandOut, int32_t* rateOut);
// The same, searching by sampling rate.
bool findRateStep(double rate, int32_t* bandOut, int32_t* rateOut);
// The rate of findBandStep; the highest rate above the table.
int32_t samplingRateForBand(double band);

// Divisor code of the 1x and phase-shift measurements: 1 -> 8, 2 -> 16, 3 -> 32, 4 -> 64, else 4.
int32_t rateDivisorFromCode(uint8_t code);
