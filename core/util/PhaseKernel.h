#pragma once

// The phases of complex values in degrees, value i being re[i * stride] + j im[i * stride]: what
// std::atan2(im, re) times 180 / pi gives, within a few units in the last place (1e-12 degrees for
// subnormal parts), in a loop the compiler vectorises: the scalar atan2 per line cost several times
// the transform of the spectrum processors. Signs of zeros follow atan2; the values must be finite.
void phasesInDegrees(const double* re, const double* im, int stride, double* degrees, int n);
