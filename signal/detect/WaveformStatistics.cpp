/*
 * Accumulates extremes and sums of a waveform and derives its statistics from them on request.
 * init sets the target count and clears the sums, add and addRun extend them, and the getters
 * divide by the number of values so far. The target is only stored here; reaching it stops
 * nothing.
 */
#include "signal/detect/WaveformStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

void WaveformStatistics::init(double sampleRate, double frequency, std::optional<int> periods)
{
    if (periods.has_value() && *periods > 0 && frequency > 0.0) {
        // Truncated before multiplying, so the target holds equal periods: 1000 samples/s at 30 Hz
        // gives 33, and 10 periods give 330, not 333.
        samplesPerPeriod_ = static_cast<int>(sampleRate / frequency);
        targetCount_ = samplesPerPeriod_ * *periods;
    } else {
        targetCount_ = 4096;
    }
    reset();
}

void WaveformStatistics::reset()
{
    // Opposite extremes, so the first value replaces both.
    minimum_ = std::numeric_limits<double>::max();
    maximum_ = -std::numeric_limits<double>::max();
    sumSquares_ = 0.0;
    sumFourth_ = 0.0;
    sumAbsolute_ = 0.0;
    count_ = 0;
}

void WaveformStatistics::setBlock(const double* block, int count)
{
    reset();
    for (int i = 0; i < count; ++i) {
        add(block[i]);
    }
}

double WaveformStatistics::rms() const
{
    return count_ > 0 ? std::sqrt(sumSquares_ / count_) : 0.0;
}

double WaveformStatistics::peakToPeak() const
{
    return count_ > 0 ? maximum_ - minimum_ : 0.0;
}

double WaveformStatistics::peak() const
{
    return count_ > 0 ? std::max(std::abs(minimum_), std::abs(maximum_)) : 0.0;
}

double WaveformStatistics::crestFactor() const
{
    const double r = rms();
    return r > 0.0 ? peak() / r : 0.0;
}

double WaveformStatistics::kurtosis() const
{
    if (count_ == 0 || sumSquares_ <= 0.0) {
        return 0.0;
    }
    // The mean is not subtracted, so a constant offset changes the result. A pure sine of
    // amplitude 1 gives (3/8) / (1/2)^2 = 1.5.
    const double meanSquare = sumSquares_ / count_;
    return (sumFourth_ / count_) / (meanSquare * meanSquare);
}

double WaveformStatistics::meanAbsolute() const
{
    return count_ > 0 ? sumAbsolute_ / count_ : 0.0;
}
