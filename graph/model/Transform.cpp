/*
 * Converts between axis values and pixels, linearly or through decibels. The mapping is prepared
 * once as slope and offsets, so a conversion needs little arithmetic. The logarithmic kind holds a
 * linear mapping whose input is decibels, and caches a combined slope for whole-pixel conversion.
 * A mapping must be set before its results mean anything for an axis.
 */
#include "graph/model/Transform.h"

#include <cfloat>
#include <cmath>

bool Transform::isInvalidValue(double x) const
{
    return x >= DBL_MAX || x <= -DBL_MAX;
}

void TransformLin::setMapping(double x1, double x2, double p1, double p2)
{
    if (x1 == x2) {
        slope_ = 0.0;
        pixelOffset_ = p1;
    } else {
        slope_ = (p2 - p1) / (x2 - x1);
        pixelOffset_ = p1 - x1 * slope_;
    }
    // The half turns the later truncation into rounding for positive pixels. fromPixel subtracts
    // it again and so gives the pixel's lower edge: with 0..10 on 0..100, pixel 50 gives 4.95,
    // while fromPixelF gives 5.
    roundedOffset_ = pixelOffset_ + 0.5;
    flatValue_ = x1;
}

void TransformLin::setFactorOffset(double factor, double shift)
{
    slope_ = factor;
    pixelOffset_ = factor * shift;
    roundedOffset_ = pixelOffset_ + 0.5;
    flatValue_ = -shift;
}

double TransformLin::fromPixel(int p) const
{
    return slope_ == 0.0 ? flatValue_ : (p - roundedOffset_) / slope_;
}

double TransformLin::fromPixelF(double p) const
{
    return slope_ == 0.0 ? flatValue_ : (p - pixelOffset_) / slope_;
}

void TransformLog::setMapping(double x1, double x2, double p1, double p2, double reference, double valueOffset)
{
    reference_ = reference;
    valueOffset_ = valueOffset;
    // With p1 = 300 and p2 = 100 this is 20300, far past the low end.
    belowRangePixel_ = p1 - 100.0 * (p2 - p1);
    // decibels() reads the reference and value offset, so both must be stored before this call.
    inner_.setMapping(decibels(x1), decibels(x2), p1, p2);
    scaledSlope_ = 20.0 * inner_.slope();
    roundedOffset_ = inner_.pixelOffset() + 0.5;
}

void TransformLog::setReference(double reference, double valueOffset)
{
    reference_ = reference;
    valueOffset_ = valueOffset;
    // The identity mapping makes pixels and decibels the same number.
    inner_.setFactorOffset(1.0, 0.0);
    scaledSlope_ = 20.0;
    roundedOffset_ = 0.5;
    belowRangePixel_ = reference / 10000.0;
}

double TransformLog::decibels(double x) const
{
    return 20.0 * std::log10((x + valueOffset_) / reference_);
}

bool TransformLog::isInvalidValue(double x) const
{
    return x >= DBL_MAX || x <= 0.0;
}

double TransformLog::toPixelF(double x) const
{
    return x <= 0.0 ? DBL_MAX : inner_.toPixelF(decibels(x));
}

double TransformLog::fromPixel(int p) const
{
    return std::pow(10.0, inner_.fromPixel(p) / 20.0) * reference_ - valueOffset_;
}

double TransformLog::fromPixelF(double p) const
{
    return std::pow(10.0, inner_.fromPixelF(p) / 20.0) * reference_ - valueOffset_;
}

int TransformLog::toPixel(double x) const
{
    if (x <= 0.0) {
        return static_cast<int>(belowRangePixel_);
    }
    return TransformLin::limitedPixel(scaledSlope_ * std::log10((x + valueOffset_) / reference_) + roundedOffset_);
}
