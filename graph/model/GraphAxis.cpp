/*
 * Keeps an axis's full range and the part of it shown, both in display units or decibels, and
 * derives from them the mappings to pixels. Setters store a value and rebuild: the mappings of
 * units come first, then the full range, the shown range and the pixel mappings, since each step
 * uses the one before. Zooming and shifting change only the shown range and rebuild as well. Tick
 * layout is left until asked for and reads the shown range.
 */
#include "graph/model/GraphAxis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graph/model/TextMeasure.h"

namespace {

constexpr double largestFloat = 3.4028235e38;

bool tooLarge(double x)
{
    // The negated comparison also catches NaN, for which a comparison is false.
    return !(std::fabs(x) < largestFloat);
}

// Tells whether the value differed, so that setting the same value again costs no rebuild and
// keeps the zoom.
template <typename T>
bool change(T& field, T value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

GraphAxis::GraphAxis()
{
    // Points the mapping pointers at real mappings before another method can follow them.
    rebuildShowingFull();
}

// This and the setters down to the dynamic range alter what the full range means, so an existing
// zoom is dropped. The unit, expansion and pixel setters call rebuild alone, which carries the
// zoom over.
void GraphAxis::setScale(AxisScale scale)
{
    if (change(scale_, scale)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setRangeMode(AxisRangeMode mode)
{
    if (change(rangeMode_, mode)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setNiceRounding(bool on)
{
    if (change(niceRounding_, on)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setRoundUserTop(bool on)
{
    if (change(roundUserTop_, on)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setIncludeZero(bool on)
{
    if (change(includeZero_, on)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setZoomable(bool on)
{
    if (change(zoomable_, on)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setPhase(bool on)
{
    if (change(phase_, on)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setReference(double reference)
{
    if (change(reference_, reference)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setDynamicRange(double decibels)
{
    if (change(dynamicRange_, decibels)) {
        rebuildShowingFull();
    }
}

void GraphAxis::setUnitFactor(double factor)
{
    if (change(unitFactor_, factor)) {
        rebuild();
    }
}

void GraphAxis::setUnitOffset(double offset)
{
    if (change(unitOffset_, offset)) {
        rebuild();
    }
}

void GraphAxis::setRangeExpansion(double factor)
{
    if (change(expansion_, factor)) {
        rebuild();
    }
}

void GraphAxis::setPixelSpan(int start, int end)
{
    if (start != spanStart_ || end != spanEnd_) {
        spanStart_ = start;
        spanEnd_ = end;
        rebuild();
    }
}

void GraphAxis::setPixelOrigin(int origin)
{
    if (change(origin_, origin)) {
        rebuild();
    }
}

void GraphAxis::setBandRange(double first, double last)
{
    // The fields are set directly so that one rebuild serves them all.
    unitFactor_ = 1.0;
    unitOffset_ = 0.0;
    scale_ = AxisScale::Linear;
    phase_ = false;
    rangeMode_ = AxisRangeMode::User;
    origin_ = 1;
    // The top is one past the last band so that this band has a full unit of width: bands 1 to 4
    // give 1 to 5.
    user_ = { first, last + 1.0 };
    rebuildShowingFull();
}

void GraphAxis::setDataRange(double low, double high)
{
    // Values beyond float range and NaN are ignored, leaving the previous range in force.
    if (tooLarge(low) || tooLarge(high) || (low == data_.low && high == data_.high)) {
        return;
    }
    data_ = { low, high };
    // The extent only grows: 2 to 8 followed by 1 to 5 makes it 1 to 8.
    extent_.low = std::min(extent_.low, low);
    extent_.high = std::max(extent_.high, high);
    // In User mode the data is only remembered, and counts once the mode changes.
    if (rangeMode_ != AxisRangeMode::User) {
        rebuild();
    }
}

void GraphAxis::resetDataExtent()
{
    // Inverted ends let the next range replace both through min and max. Nothing is rebuilt here,
    // so the axis keeps its range until a later change.
    extent_ = { DBL_MAX, -DBL_MAX };
}

void GraphAxis::setUserRange(double low, double high)
{
    if (tooLarge(low) || tooLarge(high) || (low == user_.low && high == user_.high)) {
        return;
    }
    // A range without width could not be mapped to pixels, so it is opened by 1% each way: 50
    // becomes 49.5 to 50.5, and 0 becomes -1 to 1. Taking the absolute value keeps the ends in
    // order for negative input.
    if (low == high) {
        const double d = std::fabs(low) / 100.0;
        user_ = low == 0.0 ? ValueRange { -1.0, 1.0 } : ValueRange { low - d, low + d };
    } else {
        user_ = { low, high };
    }
    if (rangeMode_ == AxisRangeMode::User) {
        rebuild();
    }
}

// Needs buildMappings to have run with the current settings. The result is in display units for
// linear and log scales and in decibels for the decibel scale.
ValueRange GraphAxis::computeFullRange() const
{
    // An extent still at DBL_MAX has gathered nothing since its reset, so the latest data stands
    // in.
    ValueRange source = rangeMode_ == AxisRangeMode::Data ? data_
        : rangeMode_ == AxisRangeMode::User              ? user_
        : extent_.low == DBL_MAX                         ? data_
                                                         : extent_;
    ValueRange r { unitMapping_.toPixelF(source.low), unitMapping_.toPixelF(source.high) };
    // A negative unit factor turns the ends round.
    if (r.high < r.low && unitFactor_ < 0.0) {
        std::swap(r.low, r.high);
    }
    if (scale_ == AxisScale::Linear) {
        if (rangeMode_ == AxisRangeMode::User) {
            if (roundUserTop_) {
                r.high = ceilToMantissaStep(r.high);
            }
        } else if (niceRounding_) {
            if (includeZero_) {
                // Data on one side of zero gets zero as its other end; data on both sides is made
                // symmetric, so -3 to 8 becomes -8 to 8 before rounding.
                if (r.low >= 0.0) {
                    r.low = 0.0;
                } else if (r.high <= 0.0) {
                    r.high = 0.0;
                } else {
                    const double m = std::max(std::fabs(r.low), std::fabs(r.high));
                    r = { -m, m };
                }
            }
            niceRange(r);
        }
        // Widening comes after rounding and applies to user ranges too: 0 to 10 with factor 1.2
        // becomes -1 to 11.
        if (expansion_ != 1.0) {
            const double middle = (r.low + r.high) / 2.0;
            const double half = expansion_ * std::fabs(r.high - r.low) / 2.0;
            r = { middle - half, middle + half };
        }
        return r;
    }
    // A top at or below 0 (all-zero data too) has no decibels: the reference stands in for it.
    if (r.high <= 0.0) {
        r.high = reference_;
    }
    double top = decibelMapping_.toPixelF(r.high);
    if (rangeMode_ != AxisRangeMode::User && niceRounding_) {
        top = roundDecibelStep(top);
        // Only the log scale returns r itself, so only there must the rounded top be turned back
        // into a value.
        if (scale_ == AxisScale::Log) {
            r.high = decibelMapping_.fromPixelF(top);
        }
    }
    double lowDb;
    // A positive dynamic range fixes the bottom below the top whatever the data's low end: a top
    // of 20 with a range of 80 starts at -60.
    if (dynamicRange_ > 0.0) {
        lowDb = top - dynamicRange_;
        r.low = decibelMapping_.fromPixelF(lowDb);
    } else {
        // A low end at or below 0 has no logarithm, so the raw value 1 in display units replaces
        // it.
        if (r.low <= 0.0) {
            r.low = unitMapping_.toPixelF(1.0);
        }
        // Moves a low end that is not below the top down by decades: 5 under a top of 3 becomes
        // 0.5. The test against 0 ends the loop should the division underflow.
        while (r.low >= r.high && r.low > 0.0) {
            r.low /= 10.0;
        }
        lowDb = decibelMapping_.toPixelF(r.low);
    }
    return scale_ == AxisScale::Decibel ? ValueRange { lowDb, top } : r;
}

double GraphAxis::displayOfRaw(double raw) const
{
    return scaleMapping_->toPixelF(raw);
}

void GraphAxis::buildMappings()
{
    unitMapping_.setFactorOffset(unitFactor_, unitOffset_);
    // This mapping takes values already in display units, so its reference is scaled by the
    // factor; decibelScale_ takes raw values and does the conversion itself.
    decibelMapping_.setReference(unitFactor_ * reference_, 0.0);
    decibelScale_.setReference(reference_, unitOffset_);
    scaleMapping_ = scale_ == AxisScale::Decibel ? static_cast<const Transform*>(&decibelScale_) : &unitMapping_;
}

// Called after each change of settings or of the shown range. An axis showing its full range goes
// on doing so; a zoomed one keeps its relative place, so 2 to 4 of 0 to 10 becomes 4 to 8 when the
// full range grows to 0 to 20.
void GraphAxis::rebuild()
{
    const ValueRange oldFull = full_;
    buildMappings();
    full_ = computeFullRange();
    if (shown_ == oldFull) {
        shown_ = full_;
    } else if (!(full_ == oldFull)) {
        TransformLin carry;
        carry.setMapping(oldFull.low, oldFull.high, full_.low, full_.high);
        shown_ = { carry.toPixelF(shown_.low), carry.toPixelF(shown_.high) };
    }
    const double p0 = pixelStart();
    const double p1 = pixelEnd();
    // The shown ends are taken back to raw values so that the raw and the shown mappings meet at
    // the same pixels.
    const ValueRange raw { scaleMapping_->fromPixelF(shown_.low), scaleMapping_->fromPixelF(shown_.high) };
    switch (scale_) {
    case AxisScale::Log:
        shownLog_.setMapping(shown_.low, shown_.high, p0, p1, unitFactor_ * reference_, 0.0);
        rawLog_.setMapping(raw.low, raw.high, p0, p1, reference_, unitOffset_);
        shownPixels_ = &shownLog_;
        rawPixels_ = &rawLog_;
        break;
    case AxisScale::Decibel:
        // Decibels are already logarithmic, so the shown values run linearly along the pixels
        // while the raw values need the log mapping.
        shownLin_.setMapping(shown_.low, shown_.high, p0, p1);
        rawLog_.setMapping(raw.low, raw.high, p0, p1, reference_, unitOffset_);
        shownPixels_ = &shownLin_;
        rawPixels_ = &rawLog_;
        break;
    case AxisScale::Linear:
        if (phase_) {
            shownPhase_.setMapping(shown_.low, shown_.high, p0, p1);
            rawPhase_.setMapping(raw.low, raw.high, p0, p1);
            shownPixels_ = &shownPhase_;
            rawPixels_ = &rawPhase_;
        } else {
            shownLin_.setMapping(shown_.low, shown_.high, p0, p1);
            rawLin_.setMapping(raw.low, raw.high, p0, p1);
            shownPixels_ = &shownLin_;
            rawPixels_ = &rawLin_;
        }
        break;
    }
    // Linear and decibel axes share a tick kind, so matching ends and range would not reveal a
    // change between them.
    ticks_.markStale();
}

void GraphAxis::rebuildShowingFull()
{
    buildMappings();
    full_ = computeFullRange();
    // Equal ranges make rebuild take its full-view branch; otherwise a zoom made under the old
    // settings would be carried into the new ones.
    shown_ = full_;
    rebuild();
}

bool GraphAxis::isDrawable() const
{
    if (!zoomable_) {
        return false;
    }
    // Zooming in pushes the ends of the full range ever further off the span, so this limit on
    // their pixels is what stops zoomIn.
    const int low = shownPixels_->toPixel(full_.low);
    const int high = shownPixels_->toPixel(full_.high);
    return std::abs(low) < pixelLimit && std::abs(high) < pixelLimit;
}

void GraphAxis::zoomOut()
{
    if (!canZoomOut()) {
        return;
    }
    const double middle = shown_.low + shown_.width() * 0.5;
    if (scale_ != AxisScale::Linear) {
        const double w = shown_.width();
        // The old width becomes the new half width: 20 to 40 grows to 10 to 50. A view starting at
        // the full range's bottom keeps that end and grows upward only.
        shown_ = shown_.low == full_.low ? ValueRange { shown_.low, shown_.low + 2.0 * w }
                                         : ValueRange { middle - w, middle + w };
        clampRange(shown_, full_);
    } else {
        double centre = middle;
        // A zero end stays fixed when the full range ends at zero there too, so zooming does not
        // pull the baseline away.
        if (shown_.low == 0.0 && full_.low == 0.0) {
            centre = shown_.low;
        } else if (shown_.high == 0.0 && full_.high == 0.0) {
            centre = shown_.high;
        }
        doubleRangeAround(shown_, centre, full_);
    }
    rebuild();
}

void GraphAxis::zoomOutAt(double raw)
{
    if (!canZoomOut()) {
        return;
    }
    // DBL_MAX means no position, and a log or decibel scale has none for values at or below 0;
    // both cases zoom about the default centre.
    if (raw < DBL_MAX && (scale_ == AxisScale::Linear || raw > 0.0)) {
        doubleRangeAround(shown_, displayOfRaw(raw), full_);
        rebuild();
    } else {
        zoomOut();
    }
}

void GraphAxis::zoomIn()
{
    if (!isDrawable()) {
        return;
    }
    double centre = shown_.low + shown_.width() * 0.5;
    if (scale_ == AxisScale::Linear) {
        if (shown_.low == 0.0 && full_.low == 0.0) {
            centre = shown_.low;
        } else if (shown_.high == 0.0 && full_.high == 0.0) {
            centre = shown_.high;
        }
    } else if (shown_.low == full_.low) {
        centre = shown_.low;
    }
    halveRangeAround(shown_, centre, full_);
    rebuild();
}

void GraphAxis::zoomInAt(double raw)
{
    if (!isDrawable()) {
        return;
    }
    if (raw >= DBL_MAX || (scale_ != AxisScale::Linear && raw <= 0.0)) {
        zoomIn();
        return;
    }
    // The ranges are in display units or decibels, so the raw position is converted first.
    halveRangeAround(shown_, displayOfRaw(raw), full_);
    rebuild();
}

void GraphAxis::shiftUp()
{
    if (!canShiftUp()) {
        return;
    }
    // Both ends move by a fifth of the width, so 0 to 50 goes to 10 to 60 before it is held to the
    // full range.
    const double d = shown_.width() / 5.0;
    shown_ = { shown_.low + d, shown_.high + d };
    clampRange(shown_, full_);
    rebuild();
}

void GraphAxis::shiftDown()
{
    if (!canShiftDown()) {
        return;
    }
    const double d = shown_.width() / 5.0;
    shown_ = { shown_.low - d, shown_.high - d };
    clampRange(shown_, full_);
    rebuild();
}

void GraphAxis::EnsureVisible(double raw)
{
    if (raw >= DBL_MAX) {
        return;
    }
    // A value with no place on a log or decibel scale leaves the view where it is.
    if (scale_ == AxisScale::Linear || raw > 0.0) {
        recentreRange(shown_, displayOfRaw(raw), full_);
    }
    rebuild();
}

void GraphAxis::layoutTicks(const TextMeasure& measure)
{
    // A decibel axis stays with the linear kind because its shown range is already in decibels.
    TickLayoutKind kind = TickLayoutKind::Linear;
    if (scale_ == AxisScale::Log) {
        kind = TickLayoutKind::Log;
    } else if (scale_ == AxisScale::Linear && labelStyle_ == AxisLabelStyle::Orders) {
        kind = TickLayoutKind::Orders;
    }
    // Saves measuring the labels again when nothing that places them has changed.
    if (ticks_.matches(spanStart_, spanEnd_, shown_.low, shown_.high, kind)) {
        return;
    }
    switch (kind) {
    case TickLayoutKind::Log:
        ticks_.layoutLog(measure, spanStart_, spanEnd_, shown_.low, shown_.high, *shownPixels_);
        break;
    case TickLayoutKind::Orders:
        ticks_.layoutOrders(measure, spanStart_, spanEnd_, shown_.low, shown_.high);
        break;
    default:
        ticks_.layoutLinear(measure, spanStart_, spanEnd_, shown_.low, shown_.high,
            scale_ == AxisScale::Decibel ? StepRule::Decibel : static_cast<StepRule>(labelStyle_));
        break;
    }
}

bool GraphAxis::layoutElapsedTicks(const TextMeasure& measure)
{
    // Laid out afresh at each call, without the check layoutTicks makes. The result tells the
    // caller whether the labels are plain numbers.
    ticks_.layoutElapsed(measure, spanStart_, spanEnd_, shown_.low, shown_.high);
    return ticks_.usedPlainNumbers();
}

void GraphAxis::layoutDateTicks(const TextMeasure& measure, const FILETIME& base)
{
    ticks_.layoutDate(measure, spanStart_, spanEnd_, shown_.low, shown_.high, base);
}

double toDisplay(const GraphAxis& axis, double raw)
{
    // DBL_MAX passes through unscaled so that a missing value can still be recognised afterwards.
    return raw >= DBL_MAX ? raw : axis.scaleMapping().toPixelF(raw);
}
