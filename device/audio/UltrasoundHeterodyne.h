#pragma once

#include <cstdint>
#include <vector>

#include "signal/auxiliary/IirBiquadFilter.h"
#include "signal/auxiliary/ToneGenerator.h"
#include "signal/detect/AvgStat.h"

// What the ultrasound page shows.
struct UltrasoundReadout {
    double level = 0.0; // largest block peak of the last quarter second
    double crestFactor = 0.0;
    bool overload = false;
    bool sensorError = false;
    double unitScale = 0.001;
    std::vector<double> signal; // the last 65536 or more band-filtered samples
    std::vector<double> audioSignal; // the last 65536 or more mixed-down samples
};

// Shifts airborne ultrasound into the audible band: the 30-50 kHz band of the input, multiplied by
// a 35 kHz tone, lands at 0-15 kHz. It also measures the band's peak and crest factor over
// quarter seconds.
class UltrasoundHeterodyne {
public:
    static constexpr size_t storeLength = 65536;

    // input holds blockLength samples at the rate before every process().
    UltrasoundHeterodyne(const double* input, int32_t blockLength, double rate);

    void process(UltrasoundReadout& readout);
    const double* output() const { return output_.data(); }
    int32_t blockLength() const { return blockLength_; }
    double rate() const { return rate_; }

private:
    const double* input_;
    int32_t blockLength_;
    double rate_;
    std::vector<double> filtered_;
    std::vector<double> output_;
    IirBiquadFilter highPass_;
    IirBiquadFilter lowPass_;
    ToneGenerator oscillator_;
    SignalAnalysis::AvgStatSqr rmsAverage_;
    SignalAnalysis::AvgStatMax peakAverage_;
    std::vector<double> signalStore_;
    std::vector<double> audioStore_;
};
