/*
 * Computes positions, needle movement, texts and bar pixels for live value displays. The functions
 * are independent of each other; DialLevel alone carries state from one call to the next, and
 * LevelScale needs set before pixel for a real range.
 */
#include "graph/model/ValueWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/util/NoValueMath.h"
#include "core/util/Printf.h"
#include "text/format/NumberText.h"

std::vector<GraphPoint> placeValueItems(int n, int cx, int cy, int w, int h)
{
    std::vector<GraphPoint> positions;
    if (n <= 0)
        return positions;
    // Seven items give round(2.65) = 3 rows and, rounded up, 3 columns; five give 2 rows of 3.
    // Rounding the columns up leaves a cell for every item.
    const int rows = static_cast<int>(std::sqrt(static_cast<double>(n)) + 0.5);
    const int columns = n / rows + (n % rows != 0 ? 1 : 0);
    const int cellWidth = cx / columns;
    const int cellHeight = cy / rows;
    const int x0 = cellWidth / 2 - w / 2;
    const int y0 = cellHeight / 2 - h / 2;
    for (int k = 0; k < n; ++k)
        positions.push_back({ x0 + (k % columns) * cellWidth, y0 + (k / columns) * cellHeight });
    return positions;
}

void DialLevel::step(double x)
{
    // An x of 0.012 gives 16 * log10(1000) - 48 = 0 dB. Values at or below 0 have no logarithm and
    // take the floor.
    const double target = x > 0.0 ? std::clamp(16.0 * std::log10(x * 1000000.0 / 12.0) - 48.0, -50.0, 50.0) : -50.0;
    if (target > peak)
        peak = target;
    // The peak is held while the needle climbs, so a short burst is still reached after the input
    // drops. From -50 towards 0 it takes six steps of 8 to -2, then lands on 0 and releases the
    // peak.
    if (peak > displayed) {
        if (peak <= displayed + 8.0) {
            displayed = peak;
            peak = -50.0;
        } else {
            displayed += 8.0;
        }
        return;
    }
    peak = target;
    if (target >= displayed - 4.0) {
        displayed = target;
        peak = -50.0;
    } else {
        displayed -= 4.0;
    }
}

std::wstring dialValueText(double value, double factor, const std::wstring& unit)
{
    if (unit.empty())
        return {};
    return printfText(std::wstring_view(L"%s V; %s %s"), graphValueText(value * factor), graphValueText(value), unit);
}

std::wstring ultrasoundLevelText(double level, double reference, double& decibels)
{
    // On this path decibels is not written, so the caller's value stays.
    if (level == 0.0 || reference <= 0.0)
        return L"-";
    decibels = std::min(20.0 * std::log10(level / reference), 999.0);
    return printfText(L"%.0f", decibels);
}

std::wstring shockFactorText(double shock, double& clamped)
{
    if (shock == 0.0)
        return L"-";
    clamped = std::clamp(shock, 1.0, 1000.0);
    // The limit keeps one decimal from rounding up to "10.0": 9.94 shows as "9.9" and 9.96 as
    // "10".
    return clamped < 9.95 ? printfText(L"%.1f", clamped) : printfText(L"%.0f", clamped);
}

void LevelScale::set(double minimum, double maximum, int x0, int x1)
{
    // The maximum falls on x1 - 1: 0..60 dB over 10..131 gives 2 pixels per dB and puts 60 dB at
    // 130.
    pixelsPerDb = maximum != minimum ? (x1 - 1 - x0) / (maximum - minimum) : 0.0;
    offset = x0 - minimum * pixelsPerDb;
}

int LevelScale::pixel(double decibels) const
{
    return roundToInt(pixelsPerDb * decibels + offset);
}
