#pragma once

// Range and step arithmetic of the axes: keeping a shown range inside its limits, zooming about a
// centre, and rounding ranges and tick steps to numbers that read well.

#include <string>

struct ValueRange {
    double low = 0.0;
    double high = 0.0;
    double width() const { return high - low; }
    bool operator==(const ValueRange&) const = default;
};

// Keeps the width and moves the range inside the limits; a range wider than the limits is cut.
void clampRange(ValueRange& range, const ValueRange& limits);
// A value outside the range becomes the middle of a range of the same width.
void recentreRange(ValueRange& range, double value, const ValueRange& limits);
void doubleRangeAround(ValueRange& range, double centre, const ValueRange& limits);
// Half the width about the centre; left as it was when the limits leave no room to narrow it.
void halveRangeAround(ValueRange& range, double centre, const ValueRange& limits);

// The scale steps 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8 and 10 times a power of ten.
double floorToScaleStep(double x);
double ceilToScaleStep(double x);
// Both ends pushed out by a tenth and rounded outward to scale steps; 0..0 becomes 0..1.
void niceRange(ValueRange& range);
// 1, 2.5, 5 or 10 times a power of ten, not below x.
double ceilToTickStep(double x);
// The mantissa rounded up to 1.5 or a whole number: 1.5 gives 2.
double ceilToMantissaStep(double x);
double roundPhaseStep(double x);
// The smallest multiple of 20 above the whole part: -20 gives 0, 0 gives 20.
double roundDecibelStep(double x);
// A positive range at least a tenth of its top wide; a reversed one becomes 0..1.
void sanitizePositiveRange(ValueRange& range);
// Bands per label when `bandsPerSlot` bands share one label's room: 1, then (1/n-octave n = 1)
// the next number, else 3, 6, 12, 24 ...
int bandLabelStride(int bandsPerSlot, int bandFraction);
// Decimals that "%.*f" with at most `most` decimals needs for x.
int decimalsFor(double x, int most);
// "%.4f" without trailing zeros and point.
std::wstring writeTrimmedValue(double x);
