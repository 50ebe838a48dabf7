/*
 * Solves two linear equations for the shaft position, with the sines and cosines that compute
 * stores whenever the angles change.
 */
#include "core/util/ProbePair.h"

#include <cmath>

#include "core/util/Polar.h"

namespace {
// sin(180 degrees) in doubles is 1.2e-16, not 0: anything this small means parallel probes.
constexpr double kParallel = 1e-9;
} // namespace

ProbePair::ProbePair()
{
    compute(0.0, 90.0);
}

void ProbePair::setAngles(float angle1, float angle2)
{
    if (angle1 == angle1_ && angle2 == angle2_) {
        return;
    }
    compute(angle1, angle2);
    // The fallback angles lie 270 degrees apart, so the divisor in toXY then has magnitude 1.
    if (std::fabs(sinDifference_) < kParallel) {
        compute(-90.0, 180.0);
    }
}

void ProbePair::toXY(double reading1, double reading2, double& x, double& y) const
{
    // At 0 and 90 degrees sinDifference_ is -1, so x is -reading2 and y is -reading1.
    x = (cos1_ * reading2 - cos2_ * reading1) / sinDifference_;
    y = (reading1 * sin2_ - reading2 * sin1_) / sinDifference_;
}

void ProbePair::compute(double angle1, double angle2)
{
    angle1_ = angle1;
    angle2_ = angle2;
    sin1_ = std::sin(angle1 * radiansPerDegree);
    sin2_ = std::sin(angle2 * radiansPerDegree);
    cos1_ = std::cos(angle1 * radiansPerDegree);
    cos2_ = std::cos(angle2 * radiansPerDegree);
    sinDifference_ = std::sin((angle1 - angle2) * radiansPerDegree);
}
