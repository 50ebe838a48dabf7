#pragma once

#include <cstdint>
#include <optional>

#include "device/calibration/CalibProcedureConfig.h"
#include "signal/auxiliary/FirFilter.h"
#include "signal/auxiliary/IirBiquadFilter.h"
#include "signal/auxiliary/IirFilter.h"
#include "signal/auxiliary/PeakFollower.h"

// The calibration station's filters in their order: DC canceller, anti-alias FIR, (integrating)
// high-pass, low-pass, envelope. A new configuration rebuilds only the filters whose settings
// changed, so the others keep their state.
class KpFilterChain {
public:
    // order: integrations the high-pass applies; c and d its integration factors.
    void configure(const CalibProcedureConfig::Filters& filters, int32_t order, int32_t rate, double c, double d);
    void apply(double* x, int32_t n);

    bool hasDcCanceler() const { return dc_.has_value(); }
    bool hasFir() const { return fir_.has_value(); }
    const IirBiquadFilter* highPass() const { return highPass_ ? &*highPass_ : nullptr; }
    const IirBiquadFilter* lowPass() const { return lowPass_ ? &*lowPass_ : nullptr; }
    bool hasFollower() const { return follower_.has_value(); }

private:
    CalibProcedureConfig::Filters applied_;
    int32_t order_ = 0;
    int32_t rate_ = 0;
    double c_ = 1.0;
    double d_ = 1.0;
    std::optional<IirFilter> dc_;
    std::optional<FirFilter> fir_;
    std::optional<IirBiquadFilter> highPass_;
    std::optional<IirBiquadFilter> lowPass_;
    std::optional<PeakFollower> follower_;
};
