#pragma once

#include "signal/detect/BandEnergy.h"
#include "signal/detect/SpectrumPeakFinder.h"

#include <vector>

// The strong peaks of a spectrum it does not own.
class SpectrumPeaks {
public:
    // Scans lines 0 .. linesToScan - 1 of a spectrum of count lines.
    void init(const double* spectrum, int count, double df, int linesToScan);

    // Appends the frequencies of the peaks whose lines i - 2 .. i + 2 hold at least 5 % of the
    // spectrum's energy, strongest first.
    void list(std::vector<double>& frequencies) const;

private:
    SpectrumPeakFinder finder_;
    BandEnergy energy_;
    int linesToScan_ = 0;
};
