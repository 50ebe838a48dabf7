#pragma once

// What the balancer asks of a single run record's values.

#include "core/balancer/BalancerRun.h"
#include "core/util/NoValue.h"

namespace k6200 {

inline bool isPositive(double value)
{
    return !isNoValue(value) && value > 0.0;
}

// Amplitude and phase, or at least the speed.
inline bool hasMeasurement(const BalancerRun& run)
{
    return (!isNoValue(run.amplitude) && !isNoValue(run.phase)) || !isNoValue(run.speed);
}

inline bool isMeasurementValid(const BalancerRun& run)
{
    return run.status == 0 && isPositive(run.speed) && isPositive(run.amplitude) && !isNoValue(run.phase);
}

inline bool hasCoefficient(const BalancerRun& run)
{
    return isPositive(run.coefficient.amplitude) && !isNoValue(run.coefficient.phase);
}

inline bool hasCorrection(const BalancerRun& run)
{
    return !isNoValue(run.mass) && run.mass != 0.0 && !isNoValue(run.angle);
}

inline bool hasTrialKeptCorrection(const BalancerRun& run)
{
    return !isNoValue(run.massTrialKept) && run.massTrialKept != 0.0 && !isNoValue(run.angleTrialKept);
}

} // namespace k6200
