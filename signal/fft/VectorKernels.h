#pragma once

#include <cstddef>

// Plain loops over double arrays, written so the compiler vectorises them.
namespace VectorKernels {

// x[i] *= factor
void scale(double* x, int n, double factor);
// out[i] = in[i] * factor
void scaled(const double* in, double* out, int n, double factor);
// out[i] = in[i] * factor in one pass with the largest out[i], which it returns; n > 0, out may be
// in.
double scaledWithMaximum(const double* in, double* out, int n, double factor);
// The same with the largest |out[i]| (0 when n is 0).
double scaledWithPeak(const double* in, double* out, int n, double factor);
// out[i] = a[i] * b[i]; out may be a or b.
void multiply(const double* a, const double* b, double* out, int n);
// out[i] = |z[i]| for count complex values stored as re, im pairs.
void magnitudes(const double* packed, double* out, int count);
// True when [a, a + aCount) and [b, b + bCount) share a double.
bool overlap(const double* a, size_t aCount, const double* b, size_t bCount);

} // namespace VectorKernels
