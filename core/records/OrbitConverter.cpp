#include "core/records/OrbitConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// sin(180 degrees) in doubles is about 1e-16, not 0; opposite probes are as useless as parallel ones.
constexpr double parallelLimit = 1e-9;
} // namespace

bool OrbitConverter::setAngles(double angleA, double angleB)
{
    angleA_ = angleA * std::numbers::pi / 180.0;
    angleB_ = angleB * std::numbers::pi / 180.0;
    sinA_ = std::sin(angleA_);
    cosA_ = std::cos(angleA_);
    sinB_ = std::sin(angleB_);
    cosB_ = std::cos(angleB_);
    sinAB_ = std::sin(angleA_ - angleB_);
    return std::fabs(sinAB_) >= parallelLimit;
}

bool OrbitConverter::setup(const double* signalA, const double* signalB, int32_t count, double angleA, double angleB)
{
    release();
    if (signalA == nullptr || signalB == nullptr || !setAngles(angleA, angleB)) {
        return false;
    }
    signalA_ = signalA;
    signalB_ = signalB;
    count_ = std::max(count, 0);
    return true;
}

void OrbitConverter::transform(double* x, double* y, int32_t count) const
{
    if (signalA_ == nullptr || signalB_ == nullptr || x == nullptr || y == nullptr) {
        return;
    }
    // Both probe values of a sample are read before its X and Y are written, so the outputs
    // may overwrite the inputs.
    const int32_t n = std::min(count, count_);
    for (int32_t i = 0; i < n; ++i) {
        transformPoint(signalA_[i], signalB_[i], x[i], y[i]);
    }
}

void OrbitConverter::transformPoint(double a, double b, double& x, double& y) const
{
    x = (b * cosA_ - a * cosB_) / sinAB_;
    y = (a * sinB_ - b * sinA_) / sinAB_;
}

void OrbitConverter::reset(double angleA, double angleB)
{
    release();
    setAngles(angleA, angleB);
}

void OrbitConverter::release()
{
    signalA_ = nullptr;
    signalB_ = nullptr;
    count_ = 0;
}
