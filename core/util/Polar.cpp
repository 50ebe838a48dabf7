/*
 * Converts between amplitude with phase in degrees and real with imaginary parts.
 */
#include "core/util/Polar.h"

#include <cmath>

#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"

double squaredMagnitude(double a, double b)
{
    return a * a + b * b;
}

double magnitude(double a, double b)
{
    return std::sqrt(squaredMagnitude(a, b));
}

double phaseDegrees(double real, double imaginary)
{
    // For a negative real part and an imaginary part of -0, atan2 gives -180 degrees, which the
    // wrap turns into 180.
    return normalizeAngle180(std::atan2(imaginary, real) * degreesPerRadian);
}

void polarToRect(double amplitude, double phase, double& real, double& imaginary)
{
    // Tested first because the cosine of a marker phase would be an ordinary looking number.
    if (isNoValue(amplitude) || isNoValue(phase)) {
        real = kNoValue;
        imaginary = kNoValue;
        return;
    }
    std::complex<double> c = polarToComplex(amplitude, phase);
    real = c.real();
    imaginary = c.imag();
}

void rectToPolar(double real, double imaginary, double& amplitude, double& phase)
{
    if (isNoValue(real) || isNoValue(imaginary)) {
        amplitude = kNoValue;
        phase = kNoValue;
        return;
    }
    amplitude = magnitude(real, imaginary);
    // Not wrapped as in phaseDegrees, so an imaginary part of -0 can give -180 here.
    phase = std::atan2(imaginary, real) * degreesPerRadian;
}

std::complex<double> polarToComplex(double amplitude, double phase)
{
    double radians = phase * radiansPerDegree;
    return { amplitude * std::cos(radians), amplitude * std::sin(radians) };
}
