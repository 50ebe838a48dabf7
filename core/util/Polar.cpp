#include "core/util/Polar.h"

#include <cmath>

#include "core/util/NoValue.h"
#include "core/util/NoValueMath.h"

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
} // namespace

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
    return normalizeAngle180(std::atan2(imaginary, real) * kDegreesPerRadian);
}

void polarToRect(double amplitude, double phase, double& real, double& imaginary)
{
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
    phase = std::atan2(imaginary, real) * kDegreesPerRadian;
}

std::complex<double> polarToComplex(double amplitude, double phase)
{
    double radians = phase * kRadiansPerDegree;
    return { amplitude * std::cos(radians), amplitude * std::sin(radians) };
}
