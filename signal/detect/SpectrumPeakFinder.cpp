/*
 * Locates the largest line of a range and refines its frequency from the two neighbours on each
 * side.
 */
#include "signal/detect/SpectrumPeakFinder.h"

void SpectrumPeakFinder::init(const double* spectrum, int count, double df, int first, int last)
{
    spectrum_ = spectrum;
    count_ = count;
    df_ = df;
    first_ = first;
    last_ = last;
}

double SpectrumPeakFinder::peakAt(int i) const
{
    if (i < 2 || i + 2 >= count_) {
        return 0.0;
    }
    const double* p = spectrum_;
    const bool rises = p[i - 2] <= p[i - 1] && p[i - 1] <= p[i];
    const bool falls = p[i] >= p[i + 1] && p[i + 1] >= p[i + 2];
    // A flat run of zeros is no peak (and would divide by zero).
    if (!rises || !falls || p[i] <= 0.0) {
        return 0.0;
    }
    return df_ * (i - 0.5 + (p[i + 2] + p[i + 1] + p[i] - p[i - 1] - p[i - 2]) / (2.0 * p[i]));
}

double SpectrumPeakFinder::highestPeak() const
{
    if (first_ > last_) {
        return 0.0;
    }
    int highest = first_;
    for (int i = first_ + 1; i <= last_; ++i) {
        if (spectrum_[i] > spectrum_[highest]) {
            highest = i;
        }
    }
    // If the largest line is merely the edge of a slope continuing outside the range, peakAt
    // returns 0.
    return peakAt(highest);
}
