#pragma once

#include <cstdint>
#include <filesystem>

#include "signal/filter/BiquadCascade.h"

// A low-pass or (integrating) high-pass of five biquads from the coefficient files, designed for
// 65536 Hz and looked up scaled to the rate in use. A filter that could not be designed passes its
// samples unchanged.
class IirBiquadFilter {
public:
    // Where "LP.txt", "HP.txt", "IHP.txt" and "IIHP.txt" lie: the path table's coefficient folder
    // unless a folder was set (tests); an empty folder goes back to the path table's.
    static void setCoefficientFolder(const std::filesystem::path& folder);
    static std::filesystem::path coefficientFolder();

    // False (no filter) unless cutoff > 0 and rate / cutoff > 2.5, or when no record is found.
    bool designLowPass(double rate, double cutoff);
    // order 1 single, 2 double integration, any other value the plain high-pass; an integrating
    // filter's output gain takes its integration factor and 65536 / rate per integration.
    bool designHighPass(double rate, double cutoff, int32_t order, double singleFactor, double doubleFactor);
    // out = output gain x IIR(input gain x in); in and out may be the same array.
    void process(const double* in, double* out, int32_t length);
    void processInPlace(double* x, int32_t length) { process(x, x, length); }
    void release();

    bool ready() const { return ready_; }
    int32_t order() const { return order_; }
    double integrationFactor() const { return integrationFactor_; }
    double inputGain() const { return inputGain_; }
    double outputGain() const { return outputGain_; }

private:
    bool load(const char* file, double fc);

    int32_t order_ = 0;
    double integrationFactor_ = 1.0;
    double inputGain_ = 1.0;
    double outputGain_ = 1.0;
    BiquadCascade cascade_;
    bool ready_ = false;
};
