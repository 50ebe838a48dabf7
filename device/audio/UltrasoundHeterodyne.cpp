/*
 * Filters each input block to the ultrasound band, measures the band's peak and RMS, and
 * multiplies it by a running tone to make the audible output. The input pointer is kept, so the
 * caller refills the same buffer before each process() and keeps it alive. Filters, oscillator and
 * averages carry state from block to block, so blocks must come in order and without gaps.
 */
#include "device/audio/UltrasoundHeterodyne.h"

#include <algorithm>

#include "signal/detect/VectorStatistics.h"

namespace {

constexpr double bandLow = 30000.0;
constexpr double bandHigh = 50000.0;
constexpr double mixFrequency = 35000.0;

// Blocks of a quarter second.
uint32_t blocksPerQuarterSecond(double rate, int32_t blockLength)
{
    // 196608 samples/s in blocks of 8192 give 196608 / 32768 = 6. A block longer than a quarter
    // second gives 0.
    return blockLength > 0 ? static_cast<uint32_t>(static_cast<int64_t>(rate) / (4 * int64_t(blockLength))) : 0;
}

void keep(std::vector<double>& store, const std::vector<double>& block, std::vector<double>& shown)
{
    store.insert(store.end(), block.begin(), block.end());
    // Whole blocks are stored, so the shown copy may exceed storeLength by less than one block.
    if (store.size() >= UltrasoundHeterodyne::storeLength) {
        shown = store;
        store.clear();
    }
}

} // namespace

UltrasoundHeterodyne::UltrasoundHeterodyne(const double* input, int32_t blockLength, double rate)
    : input_(input)
    , blockLength_(std::max(blockLength, 0))
    , rate_(rate)
    , filtered_(static_cast<size_t>(blockLength_))
    , output_(static_cast<size_t>(blockLength_))
    , rmsAverage_(blocksPerQuarterSecond(rate, blockLength))
    , peakAverage_(blocksPerQuarterSecond(rate, blockLength))
{
    highPass_.designHighPass(rate, bandLow, 0, 1.0, 1.0);
    lowPass_.designLowPass(rate, bandHigh);
    oscillator_.init(rate, mixFrequency);
    signalStore_.reserve(storeLength + static_cast<size_t>(blockLength_));
    audioStore_.reserve(storeLength + static_cast<size_t>(blockLength_));
}

void UltrasoundHeterodyne::process(UltrasoundReadout& readout)
{
    const int32_t n = blockLength_;
    highPass_.process(input_, filtered_.data(), n);
    lowPass_.processInPlace(filtered_.data(), n);
    keep(signalStore_, filtered_, readout.signal);

    double peak = peakInRange(filtered_.data(), 0, n - 1, n, 0.0);
    double level = rmsInRange(filtered_.data(), 0, n - 1, n, 0.0);
    if (rmsAverage_.count > 1) {
        addCyclic(rmsAverage_, level);
        addCyclic(peakAverage_, peak);
    }
    // Both averages have the same count and are fed together, so one index serves for both. With a
    // count of 0 or 1 each block is a reading of its own.
    if (rmsAverage_.count <= 1 || rmsAverage_.index >= rmsAverage_.count) {
        readout.level = peak;
        // Silence has no peaks above its RMS: a crest factor of 0, not 0 / 0.
        readout.crestFactor = level > 0.0 ? peak / level : 0.0;
    }
    for (int32_t i = 0; i < n; ++i) {
        output_[static_cast<size_t>(i)] = filtered_[static_cast<size_t>(i)] * oscillator_.value();
        oscillator_.advance();
    }
    keep(audioStore_, output_, readout.audioSignal);
}
