#pragma once

// Integration (order 1, 2) or differentiation (order -1, -2) of a spectrum by powers of 2 pi f.
// Line i lies at f0 + i * df; with f0 <= 0 the first line is set to 0 and left out.
// Other orders leave the values unchanged.
void integrateSpectrum(double* values, int count, double f0, double df, int order);

// The matching phase shift, in degrees kept within (-180, 180].
void shiftPhaseForIntegration(double* phases, int count, double f0, int order);
