#pragma once

#include <cstdint>
#include <vector>

#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpFilterChain.h"
#include "device/calibration/KpResult.h"
#include "signal/detect/LevelCrossingDetector.h"
#include "signal/fft/HannFadeIn.h"

// Turns the blocks of the measured channel into the calibration station's results: a fade-in and
// the filters, a settling stretch, then measurements of at least measLen samples, each giving the
// RMS of the filtered samples in the output unit and the frequency from level crossings of the
// unfiltered signal.
class KpProcessor {
public:
    // factor scales filtered samples to the output unit; order is the integrations of the
    // high-pass; c multiplies the frequency estimate and, with d, is the high-pass's integration
    // factors.
    void init(const CalibProcedureConfig::Proc& proc, const CalibProcedureConfig::Filters& filters, double rate,
        double factor, int32_t order, double c, double d);
    void processBlock(const double* x, int32_t n);

    const KpResult& result() const { return result_; }
    const KpFilterChain& chain() const { return chain_; }

private:
    uint32_t measLen_ = 0;
    uint32_t measCnt_ = 0;
    double rate_ = 0.0;
    int64_t settlingLeft_ = 0;
    double factor_ = 1.0;
    double frequencyFactor_ = 1.0;
    HannFadeIn fadeIn_;
    KpFilterChain chain_;
    std::vector<double> work_;
    std::vector<double> measure_;
    LevelCrossingDetector detector_;
    int32_t crossings_ = 0;
    int64_t sampleCounter_ = 0; // 64-bit: a silent input may run for hours without a crossing
    double frequency_ = 0.0;
    KpResult result_;
};
