/*
 * Each block is copied, faded in and filtered, then spent either on settling or on the running
 * measurement, while level crossings are counted on the untouched input. init must come before the
 * first block, and calling it again starts over with an empty result. Each change of the result
 * takes a new stamp, so a reader can tell that something moved.
 */
#include "device/calibration/KpProcessor.h"

#include <algorithm>
#include <cmath>

void KpProcessor::init(const CalibProcedureConfig::Proc& proc, const CalibProcedureConfig::Filters& filters,
    double rate, double factor, int32_t order, double c, double d)
{
    measLen_ = proc.measLen;
    measCnt_ = proc.measCnt;
    rate_ = rate;
    factor_ = factor;
    settlingLeft_ = proc.settlingLen;
    frequencyFactor_ = c;
    const int fadeLength = proc.useSettlingHann == 1 ? proc.settlingLen
        : proc.useSettlingHann == 2                  ? proc.settlingLen / 2
                                                     : 0;
    fadeIn_.init(std::max(fadeLength, 0));
    chain_.configure(filters, order, static_cast<int32_t>(rate), c, d);
    measure_.clear();
    measure_.reserve(measLen_);
    detector_.init(0.1, 0.0);
    crossings_ = 0;
    sampleCounter_ = 0;
    frequency_ = 0.0;
    result_ = KpResult();
    result_.stamp = nextStamp();
    result_.samples.reserve(measLen_);
}

void KpProcessor::processBlock(const double* x, int32_t n)
{
    work_.assign(x, x + n);
    fadeIn_.apply(work_.data(), n);
    chain_.apply(work_.data(), n);

    // The filters have already run, so their state stays current after the last measurement. A
    // count of 1 never completes: each new value replaces the one before.
    if (result_.values.size() == measCnt_ && measCnt_ != 1) {
        return;
    }
    // Settling is spent in whole blocks: a length of 5000 with blocks of 4096 uses up 8192
    // samples.
    if (settlingLeft_ > 0) {
        settlingLeft_ -= n;
        result_.stamp = nextStamp();
        result_.samples.insert(result_.samples.end(), work_.begin(), work_.end());
        const double maximum = n > 0 ? *std::max_element(x, x + n) : 0.0;
        detector_.init(0.7 * maximum, 0.0);
        return;
    }
    measure_.insert(measure_.end(), work_.begin(), work_.end());
    for (int32_t i = 0; i < n; ++i) {
        if (detector_.update(x[i])) {
            if (crossings_ == 0) {
                sampleCounter_ = 0;
            } else {
                // At 32768 Hz, two crossings 328 samples apart give 1 * 32768 / 328, about 99.9
                // Hz, with a frequency factor of 1.
                frequency_ = crossings_ * frequencyFactor_ * rate_ / sampleCounter_;
            }
            ++crossings_;
        }
        ++sampleCounter_;
    }
    // The empty test keeps a measLen of 0 and an empty block from dividing by zero below.
    if (measure_.size() < measLen_ || measure_.empty()) {
        return;
    }
    double sum = 0.0;
    for (double& v : measure_) {
        v *= factor_;
        sum += v * v;
    }
    const double value = std::sqrt(sum / static_cast<double>(measure_.size()));
    if (result_.values.size() == measCnt_) {
        result_.values.clear();
        result_.frequencies.clear();
    }
    result_.stamp = nextStamp();
    result_.values.push_back(value);
    result_.frequencies.push_back(frequency_);
    result_.samples.swap(measure_);
    measure_.clear();
    crossings_ = 0;
}
