/*
 * Does the arithmetic behind axis ranges and tick steps. The recentring and zooming functions
 * change the range in place and use clampRange to stay inside the limits. The decimal step
 * functions split a number into a power of ten and a mantissa and round the mantissa to a short
 * list. Floor and ceil to scale steps call each other for negative numbers, so that floor still
 * means downward below zero.
 */
#include "graph/model/AxisRanges.h"

#include <algorithm>
#include <array>
#include <cmath>


#include "core/util/AxisLabelText.h"
#include "core/util/Printf.h"

namespace {

constexpr std::array<double, 10> scaleSteps = { 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0 };

double decadeOf(double x)
{
    return std::pow(10.0, std::floor(std::log10(x)));
}

} // namespace

void clampRange(ValueRange& range, const ValueRange& limits)
{
    const double w = range.width();
    if (limits.high < range.high) {
        range.high = limits.high;
        range.low = limits.high - w;
    }
    if (limits.low > range.low) {
        range.low = limits.low;
        range.high = limits.low + w;
    }
    // Shifting comes first, cutting last: 0..30 in limits 0..10 becomes -20..10, then 0..30 again,
    // and is cut to 0..10 here.
    range.high = std::min(range.high, limits.high);
    range.low = std::max(range.low, limits.low);
}

void recentreRange(ValueRange& range, double value, const ValueRange& limits)
{
    if (value < range.low || value > range.high) {
        const double half = range.width() / 2.0;
        range = { value - half, value + half };
    }
    clampRange(range, limits);
}

void doubleRangeAround(ValueRange& range, double centre, const ValueRange& limits)
{
    const double w = range.width();
    range = { centre - w, centre + w };
    clampRange(range, limits);
}

void halveRangeAround(ValueRange& range, double centre, const ValueRange& limits)
{
    const ValueRange old = range;
    const double quarter = range.width() / 4.0;
    ValueRange halved { centre - quarter, centre + quarter };
    clampRange(halved, limits);
    const double w = halved.width();
    ValueRange doubled { centre - w, centre + w };
    clampRange(doubled, limits);
    // If doubling the halved range changes nothing, it already fills the limits. Width 40 about 5
    // in limits 0..10 halves to -5..15, is clamped to 0..10, and doubles to 0..10 again, so the
    // old range stays.
    range = doubled == halved ? old : halved;
}

double floorToScaleStep(double x)
{
    if (x == 0.0) {
        return 0.0;
    }
    if (x < 0.0) {
        return -ceilToScaleStep(-x);
    }
    const double p = decadeOf(x);
    for (auto step = scaleSteps.rbegin(); step != scaleSteps.rend(); ++step) {
        if (x / p >= *step) {
            return p * *step;
        }
    }
    // Reached when rounding leaves x / p just below 1.
    return p;
}

double ceilToScaleStep(double x)
{
    if (x == 0.0) {
        return 0.0;
    }
    if (x < 0.0) {
        return -floorToScaleStep(-x);
    }
    const double p = decadeOf(x);
    for (double step : scaleSteps) {
        if (x / p <= step) {
            return p * step;
        }
    }
    return p * 10.0;
}

void niceRange(ValueRange& range)
{
    if (range.low == 0.0 && range.high == 0.0) {
        range.high = 1.0;
        return;
    }
    // 3..47 widens to 2.7..51.7 and becomes 2.5..60; fabs keeps the push outward for negative
    // ends.
    range.low = floorToScaleStep(range.low - std::fabs(range.low) * 0.1);
    range.high = ceilToScaleStep(range.high + std::fabs(range.high) * 0.1);
}

double ceilToTickStep(double x)
{
    if (!(x > 0.0)) {
        return 0.0;
    }
    const double p = decadeOf(x);
    const double f = x / p;
    if (f <= 1.0) {
        return p;
    }
    if (f <= 2.5) {
        return 2.5 * p;
    }
    return f <= 5.0 ? 5.0 * p : 10.0 * p;
}

double ceilToMantissaStep(double x)
{
    if (!(x > 0.0)) {
        return 0.0;
    }
    const double p = decadeOf(x);
    const double f = x / p;
    if (f < 1.0) {
        return p;
    }
    // A mantissa of exactly 1 also goes up to 1.5.
    return f < 1.5 ? 1.5 * p : std::ceil(f) * p;
}

double roundPhaseStep(double x)
{
    if (x <= 10.0) {
        return 10.0;
    }
    if (x <= 45.0) {
        return 45.0;
    }
    return x <= 90.0 ? 90.0 : 180.0;
}

double roundDecibelStep(double x)
{
    // The clamp keeps the cast within long long. 25 gives 40, -5 gives 0 and -21 gives -20.
    const auto t = static_cast<long long>(std::clamp(x, -1e15, 1e15));
    return static_cast<double>(t >= 0 ? (t / 20 + 1) * 20 : (t + 1) / 20 * 20);
}

void sanitizePositiveRange(ValueRange& range)
{
    if (range.low > range.high) {
        range = { 0.0, 1.0 };
        return;
    }
    if (range.high == 0.0) {
        range.high = 1.0;
    }
    if (range.high - range.low < 0.1 * range.high) {
        // The low end goes first because it needs the old high: 9.95..10 becomes 9.45..10.5.
        range.low -= 0.05 * range.high;
        range.high += 0.05 * range.high;
    }
    range.low = std::max(range.low, 0.0);
}

int bandLabelStride(int bandsPerSlot, int bandFraction)
{
    if (bandsPerSlot < 1) {
        return 1;
    }
    if (bandsPerSlot < 3) {
        return bandFraction == 1 ? bandsPerSlot + 1 : 3;
    }
    // The stride doubles until it exceeds the bands in a slot: 7 bands go through 3 and 6 to 12.
    int stride = 3;
    while (stride <= bandsPerSlot) {
        stride *= 2;
    }
    return stride;
}

int decimalsFor(double x, int most)
{
    std::wstring text = printfText(L"%.*f", most, x);
    while (!text.empty() && text.back() == L'0') {
        text.pop_back();
    }
    // With `most` at 0 the text has no point, so zeros stripped from a whole number such as 10 do
    // no harm and the count is 0.
    const size_t point = text.rfind(L'.');
    const int count = point == std::wstring::npos ? 0 : static_cast<int>(text.size() - point - 1);
    return std::min(count, most);
}

std::wstring writeTrimmedValue(double x)
{
    std::wstring text = printfText(L"%.4f", x);
    trimFixedText(text);
    return text;
}
