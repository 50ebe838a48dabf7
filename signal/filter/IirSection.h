#pragma once

#include "signal/filter/BiquadCascade.h"
#include "signal/filter/CoefficientFile.h"
#include "signal/filter/FilterEnvironment.h"
#include "signal/filter/FilterStage.h"

// A high-pass or low-pass section whose five biquads come from a coefficient file designed for
// 65536 Hz; a cutoff at another rate is looked up scaled to that rate. A section that could not be
// designed is not ready and hands on its input unchanged; lacksCoefficients tells when that was for
// want of a readable, complete coefficient record rather than because no filter was wanted.
class IirSection : public FilterStage {
public:
    bool designLowPass(const FilterStage& upstream, float f2, const FilterEnvironment& environment);
    // order 0 plain, 1 single, 2 double integration; the integrating filters' gains are corrected
    // by the stream's integration factors and by 65536 / rate per integration.
    bool designHighPass(const FilterStage& upstream, float f1, int32_t order, const IntegrationFactors& factors,
        const FilterEnvironment& environment);
    void process() override;
    void release() override;
    // The section as one lane of several processed side by side (ready sections only).
    BiquadCascade::Lane lane();

    double inputGain() const { return inputGain_; }
    double outputGain() const { return outputGain_; }
    float usedCutoff() const { return usedCutoff_; }
    bool lacksCoefficients() const { return lacksCoefficients_; }

private:
    void startDesign(const FilterStage& upstream);
    // The record for the cutoff when the file gives one whose taps the cascade takes; else nothing,
    // marked and logged.
    std::optional<CoefficientRecord> lookUp(const FilterEnvironment& environment, const char* file, float fc);
    bool build(const std::optional<CoefficientRecord>& record);

    BiquadCascade cascade_;
    double inputGain_ = 1.0;
    double outputGain_ = 1.0;
    float usedCutoff_ = 0.0f;
    bool lacksCoefficients_ = false;
};
