#pragma once

#include <cstdint>

// Nominal band centres of the fractional-octave banks and the A, B, C and D weightings of their
// levels. Bands are indexed from the lowest (index 0) to the highest.

// The centres of `count` bands ending with the top octave of a bank at the input rate: the table
// centres (1/1 octave at 65536 Hz: 16000 Hz) halved once for each doubling from the rate up to
// 65536 Hz. Counts of bands per octave other than 1, 3, 12 and 24 are taken as 1.
void octaveBandFrequencies(int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count);

// The level of weighting 1 (A), 2 (B), 3 (C) or 4 (D) at a frequency in dB; 0 for other weightings.
double weightingDecibels(int32_t weighting, double frequency);

// The linear gain factors of a weighting at the centres of the bands.
void bandWeights(int32_t weighting, int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count);

// total = sqrt(sum v^2); weighted total = sqrt(sum (v w)^2), or 0 without weights.
void overallLevels(const double* values, const double* weights, int32_t count, double& total, double& weightedTotal);
