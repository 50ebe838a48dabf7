#pragma once

#include <vector>

// Sums and statistics of sample blocks and value lists. Empty inputs give 0.

// Sum of x[i]^2.
double energy(const double* x, int n);
// sqrt(sum of x[i]^2 / n).
double rms(const double* x, int n);
// sqrt(sum / n).
double rootOfMean(double sum, int n);
// sqrt(sum of x[i]^2).
double rootSumSquares(const double* x, int n);
// RMS of x[i] + offset over first .. last, both clamped into the n values.
double rmsInRange(const double* x, int first, int last, int n, double offset);
// The larger of |max + offset| and |min + offset| over first .. last, both clamped into the n values.
double peakInRange(const double* x, int first, int last, int n, double offset);

double vectorRms(const std::vector<double>& v);
// The middle value, or the mean of the two middle values for an even count.
double median(const std::vector<double>& v);
// The same over n values, which it sorts in place (no copy, no allocation).
double medianInPlace(double* values, int n);
// The largest |v[i] - x|.
double maxDeviation(const std::vector<double>& v, double x);
// |b * 100 / a|; 0 when a is 0.
double percentOf(double a, double b);
