#pragma once

#include <cstdint>

// The A, B, C and D weightings of the levels of the fractional-octave banks (their band centres
// are core/measure/OctaveBandCentres.h). Bands are indexed from the lowest (index 0) to the highest.

// The level of weighting 1 (A), 2 (B), 3 (C) or 4 (D) at a frequency in dB; 0 for other weightings.
double weightingDecibels(int32_t weighting, double frequency);

// The linear gain factors of a weighting at the centres of the bands.
void bandWeights(int32_t weighting, int32_t inputRate, int32_t bandsPerOctave, double* out, int32_t count);

// total = sqrt(sum v^2); weighted total = sqrt(sum (v w)^2), or 0 without weights.
void overallLevels(const double* values, const double* weights, int32_t count, double& total, double& weightedTotal);
