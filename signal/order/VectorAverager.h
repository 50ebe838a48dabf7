#pragma once

#include <cstdint>
#include <vector>

// Averages complex values per index (the orders of successive order spectra) over N results and
// tells the averaged amplitude and, where the vectors agree well enough, the phase of their sum.
class VectorAverager {
public:
    // N of 0 counts as 1; without a peak-mode setting the power is averaged, with one set to 1 the
    // largest power is held. The setting is read at every add, so it may change during a run.
    void init(uint32_t count, int32_t averages, double stabilityThreshold, const uint32_t* peakMode);
    // Index out of range: ignored. A no-value input makes the index's outputs no-value for the rest
    // of the average; an unstable phase is no-value.
    void add(uint32_t index, double re, double im, double& amplitude, double& phase);
    // The next result; after N results the average starts again.
    void next();
    void restart() { current_ = 1; }
    void release();

    int32_t current() const { return current_; }
    int32_t averages() const { return averages_; }

private:
    bool peakHold() const { return peakMode_ != nullptr && *peakMode_ == 1; }

    uint32_t count_ = 0;
    std::vector<double> power_;
    std::vector<double> amplitudeSum_;
    std::vector<double> realSum_;
    std::vector<double> imagSum_;
    double threshold_ = 0.0;
    const uint32_t* peakMode_ = nullptr;
    int32_t averages_ = 1;
    int32_t current_ = 1;
};
