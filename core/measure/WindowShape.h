#pragma once

// The time-window shapes shared by the FFT windows and the measurement's window record.
// Each fills n weights; callers convert milliseconds into samples themselves.

namespace WindowShape {

// w[i] = 1 - cos(2 pi i / (n - 1)): peak 2, mean about 1 (no factor 0.5). A single weight is 1.
void fillHann(double* weights, int n);
// 1 for start <= i <= start + length (both ends included), 0 elsewhere.
void fillRectangle(double* weights, int n, int start, int length);
// 0 before start, 1 at start, then each weight decay times the previous one; a product that is
// not above 0 repeats the previous weight. A negative start begins at decay^(-start).
void fillExponential(double* weights, int n, int start, double decay);

} // namespace WindowShape
