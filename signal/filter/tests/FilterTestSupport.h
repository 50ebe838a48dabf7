#pragma once

#include "signal/filter/FilterEnvironment.h"
#include "testing/SourceDir.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace filter_test {

// The committed coefficient files of the source tree.
inline std::filesystem::path coefficientFolder()
{
    return testing_support::sourceDir() / "resources" / "Orvcoef";
}

inline FilterEnvironment committedEnvironment()
{
    FilterEnvironment environment;
    environment.coefficientFolder = coefficientFolder();
    return environment;
}

inline std::vector<double> sine(size_t n, double frequency, double rate, double amplitude = 1.0, size_t start = 0)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(start + i) / rate);
    }
    return x;
}

// y[i] = sum of h[k] x[i - k], x taken as 0 before its start.
inline std::vector<double> convolve(const std::vector<double>& x, const double* h, size_t taps)
{
    std::vector<double> y(x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        for (size_t k = 0; k < taps && k <= i; ++k) {
            y[i] += h[k] * x[i - k];
        }
    }
    return y;
}

// Amplitude of a steady sine in a signal, from its RMS.
inline double amplitudeOf(const double* x, size_t n)
{
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += x[i] * x[i];
    }
    return std::sqrt(2.0 * sum / static_cast<double>(n));
}

} // namespace filter_test
