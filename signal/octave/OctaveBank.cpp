#include "signal/octave/OctaveBank.h"

#include "signal/octave/OctaveBandTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t largestOctaveCount = 20;

double sumOfSquares(const double* x, uint32_t n)
{
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        sum += x[i] * x[i];
    }
    return sum;
}

} // namespace

void OctaveBank::release()
{
    block_ = {};
    octaveFilters_ = {};
    bandFilters_ = {};
    halved_ = {};
    halvedAgain_ = {};
    filtered_ = {};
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
    blockLength_ = std::max<uint32_t>(1u << params.octaveCount, inputLength);
    if (blockLength_ % inputLength != 0) {
        release();
        return false;
    }
    block_.assign(blockLength_, 0.0);
    octaveFilters_.resize(params.octaveCount);
    for (auto& filter : octaveFilters_) {
        filter.init(blockLength_);
    }
    const int32_t bands = params.bandsPerOctave;
    bandFilters_.resize(static_cast<size_t>(bands) * (params.octaveCount + 1));
    for (size_t k = 0; k < bandFilters_.size(); ++k) {
        bandFilters_[k].setTaps(tables[k % bands].data() + 1, 5);
    }
    halved_.assign(blockLength_ / 2 + 1, 0.0);
    halvedAgain_.assign(blockLength_ / 2 + 1, 0.0);
    filtered_.assign(blockLength_, 0.0);
    results_.assign(bandFilters_.size(), 0.0);
    return true;
}

void OctaveBank::feed()
{
    if (block_.empty()) {
        return;
    }
    std::memcpy(block_.data() + fill_, input_, inputLength_ * sizeof(double));
    fill_ += inputLength_;
    if (fill_ >= blockLength_) {
        compute();
        fill_ = 0;
    }
}

void OctaveBank::measureOctave(const double* signal, uint32_t length, int32_t& band)
{
    for (int32_t position = params_.bandsPerOctave - 1; position >= 0; --position, --band) {
        bandFilters_[band].process(signal, filtered_.data(), length);
        results_[band] = std::sqrt(sumOfSquares(filtered_.data(), length) / length);
    }
}

void OctaveBank::compute()
{
    int32_t band = static_cast<int32_t>(bandFilters_.size()) - 1;
    uint32_t length = blockLength_;
    const double* signal = block_.data();
    measureOctave(signal, length, band);
    double* target = halved_.data();
    for (auto& filter : octaveFilters_) {
        int32_t phase = 0;
        length = filter.decimate(signal, target, length, phase);
        signal = target;
        target = target == halved_.data() ? halvedAgain_.data() : halved_.data();
        measureOctave(signal, length, band);
    }
}

bool OctaveBank::matches(const double* input, uint32_t inputLength, const OctaveBankParams& params) const
{
    return input == input_ && inputLength == inputLength_ && params.octaveCount == params_.octaveCount
        && params.bandsPerOctave == params_.bandsPerOctave && params.inputRate == params_.inputRate;
}

void OctaveBank::copyResults(double* destination, int32_t count) const
{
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
    do {
        seconds *= 2;
        rate *= 2;
    } while (rate <= 65534 && seconds < 10);
    return static_cast<float>(std::min(seconds, 10));
}
