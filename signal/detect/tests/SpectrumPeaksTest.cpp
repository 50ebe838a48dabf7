/*
 * Checks peak finding in spectra built by hand. SpectrumPeakFinder tests single lines for a peak,
 * interpolates its frequency from the neighbouring lines, and finds the highest one within a
 * range. SpectrumPeaks lists the peaks that hold a sufficient share of the energy, strongest
 * first. The finders read the spectrum through a pointer, so each test keeps its vector alive
 * while they are in use.
 */
#include "signal/detect/SpectrumPeaks.h"
#include "signal/detect/SpectrumPeakFinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// count lines of 0 with the given values placed from line at on.
std::vector<double> spectrumWith(int count, int at, const std::vector<double>& values)
{
    std::vector<double> x(count, 0.0);
    // The values must fit: at plus their number may not exceed count, as std::copy does not check.
    std::copy(values.begin(), values.end(), x.begin() + at);
    return x;
}

} // namespace

TEST(SpectrumPeakFinder, InterpolatesBetweenLines)
{
    SpectrumPeakFinder finder;
    std::vector<double> symmetric = spectrumWith(20, 8, { 1, 2, 4, 2, 1 });
    finder.init(symmetric.data(), 20, 0.5, 0, 19);
    EXPECT_DOUBLE_EQ(finder.peakAt(10), 5.0);
    EXPECT_DOUBLE_EQ(finder.highestPeak(), 5.0);
    EXPECT_EQ(finder.peakAt(9), 0.0) << "still rising";

    // Leaning towards the higher neighbour: 0.5 * (10 - 0.5 + (1 + 3 + 4 - 2 - 1) / 8).
    std::vector<double> skewed = spectrumWith(20, 8, { 1, 2, 4, 3, 1 });
    finder.init(skewed.data(), 20, 0.5, 0, 19);
    // This is 5.0625, a little above the 5.0 of the symmetric peak.
    EXPECT_DOUBLE_EQ(finder.peakAt(10), 0.5 * (9.5 + 5.0 / 8.0));

    std::vector<double> falling = { 9, 9, 9, 9, 9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2 };
    finder.init(falling.data(), 15, 0.5, 0, 14);
    EXPECT_EQ(finder.peakAt(10), 0.0);

    std::vector<double> edge = spectrumWith(6, 2, { 1, 2, 4, 2 });
    finder.init(edge.data(), 6, 1.0, 0, 5);
    EXPECT_EQ(finder.peakAt(4), 0.0) << "needs two lines after the peak inside the spectrum";
    EXPECT_EQ(finder.peakAt(1), 0.0) << "needs two lines before the peak";

    std::vector<double> silent(10, 0.0);
    finder.init(silent.data(), 10, 1.0, 0, 9);
    EXPECT_EQ(finder.highestPeak(), 0.0);
}

TEST(SpectrumPeakFinder, HighestPeakOnlyWithinItsRange)
{
    std::vector<double> x(30, 0.0);
    for (auto [line, value] : { std::pair { 5, 4.0 }, std::pair { 15, 9.0 }, std::pair { 25, 9.0 } }) {
        x[line - 1] = x[line + 1] = value / 2;
        x[line] = value;
    }
    SpectrumPeakFinder finder;
    finder.init(x.data(), 30, 1.0, 0, 29);
    EXPECT_DOUBLE_EQ(finder.highestPeak(), 15.0) << "the first of equal maxima";
    finder.init(x.data(), 30, 1.0, 0, 10);
    EXPECT_DOUBLE_EQ(finder.highestPeak(), 5.0);
}

TEST(SpectrumPeaks, ListsStrongPeaksStrongestFirst)
{
    // Energy of lines i - 2 .. i + 2 around each peak; the total is 86.79, its 5 % 4.34.
    std::vector<double> x(64, 0.0);
    // A peak of height top has the energy top^2 + 2 (top / 2)^2 = 1.5 top^2, so a height of 4
    // gives 24. The peaks stand ten lines apart, so the five lines around one hold nothing of
    // another.
    auto place = [&x](int line, double top) {
        x[line - 1] = x[line + 1] = top / 2;
        x[line] = top;
    };
    place(10, 4.0); // 24
    place(20, 6.0); // 54
    place(30, 1.9); // 5.415: 6.2 %
    place(40, 1.5); // 3.375: 3.9 %
    SpectrumPeaks peaks;
    peaks.init(x.data(), 64, 0.25, 64);
    // The 99.0 already in the list has to survive, as list appends.
    std::vector<double> frequencies = { 99.0 };
    peaks.list(frequencies);
    EXPECT_EQ(frequencies, (std::vector<double> { 99.0, 5.0, 2.5, 7.5 }));

    peaks.init(x.data(), 64, 0.25, 15);
    frequencies.clear();
    peaks.list(frequencies);
    EXPECT_EQ(frequencies, (std::vector<double> { 2.5 })) << "only the scanned lines";
}
