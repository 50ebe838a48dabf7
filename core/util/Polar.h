#pragma once

#include <complex>

// Amplitude and phase (degrees) against real and imaginary parts.

inline constexpr double degreesPerRadian = 57.29577951308232;
inline constexpr double radiansPerDegree = 0.017453292519943295;

double squaredMagnitude(double a, double b);
double magnitude(double a, double b);
// The angle of (real, imaginary) in (-180, 180].
double phaseDegrees(double real, double imaginary);
// Both conversions give the no-value marker in both outputs when either input is the marker.
void polarToRect(double amplitude, double phase, double& real, double& imaginary);
void rectToPolar(double real, double imaginary, double& amplitude, double& phase);
// As polarToRect, without the no-value test (the balancer's vectors are always real).
std::complex<double> polarToComplex(double amplitude, double phase);
