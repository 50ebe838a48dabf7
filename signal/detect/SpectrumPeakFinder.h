#pragma once

// Finds and interpolates peaks in a spectrum it does not own.
class SpectrumPeakFinder {
public:
    // first .. last (both included, inside the spectrum) is where highestPeak looks.
    void init(const double* spectrum, int count, double df, int first, int last);

    // The interpolated frequency of a peak at line i: the spectrum must rise over the two lines
    // before i and fall over the two after it; else 0.
    double peakAt(int i) const;
    // peakAt of the largest line between first and last (the first of equal ones).
    double highestPeak() const;

private:
    const double* spectrum_ = nullptr;
    int count_ = 0;
    double df_ = 0.0;
    int first_ = 0;
    int last_ = -1;
};
