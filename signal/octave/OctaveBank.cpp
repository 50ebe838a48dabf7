/*
 * Splits a signal into octaves by repeated halving of the rate and measures the RMS level of each
 * band in each octave. init sizes everything for one block; feed gathers input until the block is
 * full and then calls compute. Normally compute decimates from octave to octave with the bank's
 * own filters. After shareHalvings it takes the halved signals from outside instead, and runs the
 * top octave beside the lower ones to save time. Filter states carry on between blocks, while
 * results_ holds the levels of the latest block only.
 */
#include "signal/octave/OctaveBank.h"

#include "core/measure/OctaveBandTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t largestOctaveCount = 20;

} // namespace

void OctaveBank::release()
{
    block_ = {};
    octaveFilters_ = {};
    bandGroups_ = {};
    groupsPerOctave_ = 0;
    halved_ = {};
    halvedAgain_ = {};
    sharedHalvings_ = {};
    results_ = {};
    blockLength_ = 0;
    fill_ = 0;
}

bool OctaveBank::init(const double* input, uint32_t inputLength, const OctaveBankParams& params)
{
    release();
    input_ = input;
    inputLength_ = inputLength;
    params_ = params;
    const auto tables = OctaveBandTables::forBands(params.bandsPerOctave);
    if (tables.empty() || params.octaveCount < 0 || params.octaveCount > largestOctaveCount || inputLength == 0) {
        release();
        return false;
    }
    // The block needs at least one sample for the lowest octave and has to be a whole number of
    // inputs, since feed copies whole inputs. With 10 octaves and 256 samples it is 1024, filled
    // by four feeds; 300 samples do not divide 1024 and are refused.
    blockLength_ = std::max<uint32_t>(1u << params.octaveCount, inputLength);
    if (blockLength_ % inputLength != 0) {
        release();
        return false;
    }
    block_.assign(blockLength_, 0.0);
    octaveFilters_.resize(params.octaveCount);
    // Each octave's filter takes what the one above it kept: half as many samples, rounded up.
    uint32_t octaveLength = blockLength_;
    for (auto& filter : octaveFilters_) {
        filter.init(octaveLength, AntiAliasFir::Use::decimate);
        octaveLength = (octaveLength + 1) / 2;
    }
    // Every octave uses the same tables at its own rate.
    const int32_t bands = params.bandsPerOctave;
    // Rounded up, so the last group of an octave may have idle lanes: 6 bands would make two
    // groups of 4 and 2.
    groupsPerOctave_ = (bands + BandPassGroup::lanes - 1) / BandPassGroup::lanes;
    // One octave more than octaveCount, because the top one is measured without decimation. Each
    // has its own groups, as the filter states must not mix.
    bandGroups_.resize(static_cast<size_t>(groupsPerOctave_) * (params.octaveCount + 1));
    for (size_t g = 0; g < bandGroups_.size(); ++g) {
        const int32_t first = static_cast<int32_t>(g % groupsPerOctave_) * BandPassGroup::lanes;
        const OctaveBandTables::Record* records[BandPassGroup::lanes] = {};
        const int32_t count = std::min(BandPassGroup::lanes, bands - first);
        for (int32_t lane = 0; lane < count; ++lane) {
            records[lane] = &tables[first + lane];
        }
        bandGroups_[g].setBands(records, count);
    }
    // Room for a half rounded up: 5 samples leave 3, which is 5 / 2 + 1.
    halved_.assign(blockLength_ / 2 + 1, 0.0);
    halvedAgain_.assign(blockLength_ / 2 + 1, 0.0);
    results_.assign(static_cast<size_t>(bands) * (params.octaveCount + 1), 0.0);
    return true;
}

void OctaveBank::feed()
{
    // This has to come before the test for an empty block, because shareHalvings empties block_.
    // The input is a whole block then, so it needs no copying.
    if (!sharedHalvings_.empty()) {
        compute(input_);
        return;
    }
    if (block_.empty()) {
        return;
    }
    // Only the pointer from init is kept, so the caller must keep that buffer alive and put new
    // samples into it before each feed.
    std::memcpy(block_.data() + fill_, input_, inputLength_ * sizeof(double));
    fill_ += inputLength_;
    if (fill_ >= blockLength_) {
        compute(block_.data());
        fill_ = 0;
    }
}

BandPassGroup& OctaveBank::groupOf(int32_t octave, int32_t g)
{
    return bandGroups_[static_cast<size_t>(octave) * groupsPerOctave_ + g];
}

// Octave 0 is the top one; its bands are the last results.
void OctaveBank::storeLevels(int32_t octave, int32_t g, const double* sums, uint32_t length)
{
    const BandPassGroup& group = groupOf(octave, g);
    double meanSquares[BandPassGroup::lanes];
    group.meanSquaresOf(sums, length, meanSquares);
    // With 10 octaves of 3 bands, octave 0 fills results 30 to 32 and octave 10 fills 0 to 2.
    const int32_t lowestBand = (params_.octaveCount - octave) * params_.bandsPerOctave;
    for (int32_t lane = 0; lane < group.count(); ++lane) {
        results_[lowestBand + g * BandPassGroup::lanes + lane] = std::sqrt(meanSquares[lane]);
    }
}

void OctaveBank::measureOctave(const double* signal, uint32_t length, int32_t octave)
{
    for (int32_t g = 0; g < groupsPerOctave_; ++g) {
        // The sums start anew with each block, but the filters go on from their earlier state.
        double sums[BandPassGroup::lanes] = {};
        groupOf(octave, g).sumSquares(signal, length, sums);
        storeLevels(octave, g, sums, length);
    }
}

void OctaveBank::compute(const double* top)
{
    if (!sharedHalvings_.empty()) {
        computeFromHalvings(top);
        return;
    }
    uint32_t length = blockLength_;
    const double* signal = top;
    measureOctave(signal, length, 0);
    double* target = halved_.data();
    for (int32_t octave = 1; octave <= params_.octaveCount; ++octave) {
        int32_t phase = 0;
        length = octaveFilters_[octave - 1].decimate(signal, target, length, phase);
        signal = target;
        // The two buffers alternate, so a decimation never writes over the signal it is reading.
        target = target == halved_.data() ? halvedAgain_.data() : halved_.data();
        measureOctave(signal, length, octave);
    }
}

// With every octave's signal at hand, the top octave runs beside the lower ones, one after the
// other: together they are about as long as it is.
void OctaveBank::computeFromHalvings(const double* top)
{
    constexpr int lanes = BandPassGroup::lanes;
    for (int32_t g = 0; g < groupsPerOctave_; ++g) {
        // The top group's sums, then those of the octave beside it.
        double sums[2 * lanes] = {};
        uint32_t done = 0;
        uint32_t length = blockLength_;
        for (int32_t octave = 1; octave <= params_.octaveCount; ++octave) {
            // Halving is exact here because canShareHalvings requires the block to be divisible by
            // 2 to the octaveCount.
            length /= 2;
            // Only the lower octave's half is cleared; the top octave's sums must go on through
            // the whole loop.
            std::fill(sums + lanes, sums + 2 * lanes, 0.0);
            BandPassGroup::sumSquaresSideBySide(
                groupOf(0, g), top + done, groupOf(octave, g), sharedHalvings_[octave - 1], length, sums);
            storeLevels(octave, g, sums + lanes, length);
            done += length;
        }
        // The lower octaves together are shorter than the top one. For 1024 samples and 3 octaves
        // they cover 512 + 256 + 128 = 896, and the last 128 run alone before the top level is
        // stored.
        groupOf(0, g).sumSquares(top + done, blockLength_ - done, sums);
        storeLevels(0, g, sums, blockLength_);
    }
}

bool OctaveBank::canShareHalvings() const
{
    // Empty results_ rule out a released bank. The input must be a whole block, since shared
    // halvings are not gathered over several feeds.
    return !results_.empty() && params_.octaveCount > 0 && blockLength_ == inputLength_ && blockLength_ % (1u << params_.octaveCount) == 0;
}

void OctaveBank::shareHalvings(std::vector<const double*> halvings)
{
    if (!canShareHalvings() || halvings.size() != static_cast<size_t>(params_.octaveCount)) {
        return;
    }
    // Only pointers are stored: entry octave - 1 must hold the block's signal halved octave times,
    // and must be up to date at each feed.
    sharedHalvings_ = std::move(halvings);
    block_ = {};
    octaveFilters_ = {};
    halved_ = {};
    halvedAgain_ = {};
}

bool OctaveBank::matches(const double* input, uint32_t inputLength, const OctaveBankParams& params) const
{
    // The input is compared by address, not by its samples.
    return input == input_ && inputLength == inputLength_ && params.octaveCount == params_.octaveCount
        && params.bandsPerOctave == params_.bandsPerOctave && params.inputRate == params_.inputRate;
}

void OctaveBank::copyResults(double* destination, int32_t count) const
{
    // With any other count the destination stays untouched.
    if (count == bandCount()) {
        std::copy(results_.begin(), results_.end(), destination);
    }
}

uint32_t OctaveBank::lowestOctaveLength() const
{
    return blockLength_ >> params_.octaveCount;
}

float OctaveBank::settlingTime() const
{
    int64_t rate = params_.inputRate;
    if (rate <= 0 || rate >= 65536) {
        return 1.0f;
    }
    int32_t seconds = 1;
    // The time doubles with the rate until the rate passes 65534 or the time reaches 10. 25600
    // goes to 51200 and 102400, giving 4 seconds; 1000 would reach 16 and is capped at 10.
    do {
        seconds *= 2;
        rate *= 2;
    } while (rate <= 65534 && seconds < 10);
    return static_cast<float>(std::min(seconds, 10));
}
