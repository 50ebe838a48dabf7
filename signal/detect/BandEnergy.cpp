/*
 * Sums squared spectrum lines over bands and over the harmonics of a frequency. The sums go
 * through lineEnergy, which cuts a band to the spectrum, and energy then divides by the scale.
 * init stores only the pointer, so the spectrum must outlive the queries.
 */
#include "signal/detect/BandEnergy.h"

#include "signal/detect/VectorStatistics.h"

#include <algorithm>
#include <cmath>

double lineEnergy(const double* spectrum, int count, int& first, int& last)
{
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    // A band wholly outside the spectrum ends up with first above last and yields 0.
    return first <= last ? ::energy(spectrum + first, last - first + 1) : 0.0;
}

int lineOf(double f, double f0, double df)
{
    return static_cast<int>((f - f0) / df + 0.5);
}

void BandEnergy::init(const double* spectrum, int count, double scale, double f0, double df)
{
    spectrum_ = spectrum;
    count_ = count;
    scale_ = scale;
    f0_ = f0;
    df_ = df;
}

double BandEnergy::energy(int first, int last) const
{
    return lineEnergy(spectrum_, count_, first, last) / scale_;
}

double BandEnergy::total() const
{
    return energy(0, count_ - 1);
}

double BandEnergy::harmonics(double f, int halfWidth) const
{
    if (!usable(f) || halfWidth < 0) {
        return 0.0;
    }
    double sum = 0.0;
    // With f0 = 25 and f = 10 this starts at the harmonic 2, at 20; the check for line >= 0 drops
    // it if it lies before the spectrum. Positive f and df make the line grow until it passes
    // count_, which ends the loop.
    for (double h = std::max(1.0, std::trunc(f0_ / f));; h += 1.0) {
        const int line = lineOf(h * f);
        if (line >= count_) {
            return sum;
        }
        if (line >= 0) {
            sum += energy(line - halfWidth, line + halfWidth);
        }
    }
}

BandEnergy::Profile BandEnergy::profile(double f) const
{
    Profile result;
    // Set before the check, so the total is reported even when f is unusable.
    result.total = total();
    if (!usable(f)) {
        return result;
    }
    auto around = [this](double frequency) {
        const int line = lineOf(frequency);
        return energy(line - 2, line + 2);
    };
    result.first = around(f);
    result.second = around(2.0 * f);
    for (int h = 3; h <= 7; ++h) {
        result.thirdToSeventh += around(h * f);
    }
    return result;
}
