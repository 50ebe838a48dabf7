#pragma once

#include <cstdint>

// Nominal band centres of the fractional-octave banks. Bands are indexed from the lowest (index 0)
// to the highest.

// The centres of `count` bands ending with the top octave of a bank at the input rate: the table
// centres (1/1 octave at 65536 Hz: 16000 Hz) halved once for each doubling from the rate up to
// 65536 Hz. Counts of bands per octave other than 1, 3, 12 and 24 are taken as 1.
void octaveBandFrequencies(int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count);
