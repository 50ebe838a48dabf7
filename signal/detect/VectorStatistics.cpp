/*
 * Reduces arrays of doubles to single figures such as energy, RMS, peak and median. rms,
 * rootOfMean and rootSumSquares build on energy or its sum, so the guard against dividing by an
 * empty count sits in rootOfMean. vectorRms and median hand their data to the pointer versions.
 */
#include "signal/detect/VectorStatistics.h"

#include <algorithm>
#include <cmath>

double energy(const double* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += x[i] * x[i];
    }
    return sum;
}

double rms(const double* x, int n)
{
    return rootOfMean(energy(x, n), n);
}

double rootOfMean(double sum, int n)
{
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

double rootSumSquares(const double* x, int n)
{
    return std::sqrt(energy(x, n));
}

double rmsInRange(const double* x, int first, int last, int n, double offset)
{
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    // A range wholly outside the values ends up reversed here and gives 0: 10 .. 20 of 4 values
    // becomes 10 .. 3.
    if (first > last) {
        return 0.0;
    }
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        const double v = x[i] + offset;
        sum += v * v;
    }
    return std::sqrt(sum / (last - first + 1));
}

double peakInRange(const double* x, int first, int last, int n, double offset)
{
    // Must precede the clamps, because std::clamp needs its lower bound not above its upper.
    // Unlike in rmsInRange, a range beyond the end shrinks to the last value: 10 .. 20 of 4 values
    // becomes 3 .. 3.
    if (n <= 0) {
        return 0.0;
    }
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, 0, n - 1);
    if (first > last) {
        return 0.0;
    }
    // The offset shifts both extremes alike, so the largest magnitude is at one of them.
    const auto [low, high] = std::minmax_element(x + first, x + last + 1);
    return std::max(std::abs(*high + offset), std::abs(*low + offset));
}

double vectorRms(const std::vector<double>& v)
{
    return rms(v.data(), static_cast<int>(v.size()));
}

double median(const std::vector<double>& v)
{
    // Sorting a copy keeps the caller's order.
    std::vector<double> sorted(v);
    return medianInPlace(sorted.data(), static_cast<int>(sorted.size()));
}

double medianInPlace(double* values, int n)
{
    if (n <= 0) {
        return 0.0;
    }
    std::sort(values, values + n);
    const int middle = n / 2;
    return n % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double maxDeviation(const std::vector<double>& v, double x)
{
    double largest = 0.0;
    for (double value : v) {
        largest = std::max(largest, std::abs(value - x));
    }
    return largest;
}

double percentOf(double a, double b)
{
    return a == 0.0 ? 0.0 : std::abs(b * 100.0 / a);
}
