/*
 * Lists the frequencies of notable peaks, strongest first, by joining the peak finder with the
 * energy of the band around each peak.
 */
#include "signal/detect/SpectrumPeaks.h"

#include <algorithm>
#include <utility>

void SpectrumPeaks::init(const double* spectrum, int count, double df, int linesToScan)
{
    finder_.init(spectrum, count, df, 0, count - 1);
    energy_.init(spectrum, count, 1.0, 0.0, df);
    linesToScan_ = linesToScan;
}

void SpectrumPeaks::list(std::vector<double>& frequencies) const
{
    // A peak counts only if its five lines hold at least 5 percent of the spectrum's energy.
    const double threshold = 0.05 * energy_.total();
    std::vector<std::pair<double, double>> peaks; // energy, frequency
    for (int i = 0; i < linesToScan_; ++i) {
        // Lines too near either end yield 0, so a scan length beyond the spectrum does no harm.
        const double frequency = finder_.peakAt(i);
        if (frequency == 0.0) {
            continue;
        }
        const double around = energy_.energy(i - 2, i + 2);
        if (around >= threshold) {
            peaks.emplace_back(around, frequency);
        }
    }
    // Being stable, the sort keeps peaks of equal energy in ascending line order.
    std::stable_sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& peak : peaks) {
        frequencies.push_back(peak.second);
    }
}
