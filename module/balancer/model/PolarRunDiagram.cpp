/*
 * Draws the run vectors of one plane, or of all planes side by side, as dots joined by lines in a
 * polar grid. drawAxes has to run before drawRuns for each plane, because it sets the centre and
 * the pixels per unit that toPixel uses to place the vectors. Both members are overwritten for the
 * next plane, so the two calls cannot be split into separate loops.
 */
#include "module/balancer/model/PolarRunDiagram.h"

#include <algorithm>
#include <cmath>

#include "core/balancer/PlaneRunVectors.h"
#include "core/skin/Colour.h"
#include "core/util/Printf.h"
#include "graph/model/AxisRanges.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerTexts.h"

namespace k6200 {

namespace {

constexpr int dotRadius = 4;
constexpr int axisOverhang = 6;
constexpr wchar_t zeroDegrees[] = L"0\u00B0";

std::wstring runLabel(size_t index)
{
    if (index == 0) {
        return L"R1";
    }
    if (index == 1) {
        return L"R3";
    }
    // Index 2 is the first trim run and gives T1.
    return printfText(std::wstring_view(L"T%d"), static_cast<int32_t>(index - 1));
}

} // namespace

double PolarRunDiagram::scaleMaximum() const
{
    const double maximum = ceilToScaleStep(1.1 * data_.maxMagnitude());
    // The value becomes a divisor in drawAxes, so zero, infinity and NaN are all replaced by 1.
    return maximum > 0.0 && std::isfinite(maximum) ? maximum : 1.0;
}

void PolarRunDiagram::drawAllPlanes(const PixelRect& rect)
{
    canvas_.fillRect(rect, white);
    const uint32_t planes = data_.planeCount;
    if (planes == 0) {
        return;
    }
    // One scale for all planes, so that vector lengths can be compared between the diagrams.
    const double maximum = scaleMaximum();
    // Whole pixels only: a width of 101 for two planes gives 50 each and leaves the last column
    // white.
    const int width = rect.width() / static_cast<int>(planes);
    for (uint32_t i = 0; i < planes; ++i) {
        const int left = rect.left + static_cast<int>(i) * width;
        drawAxes({ left, rect.top, left + width, rect.bottom }, i, planes > 1, maximum);
        drawRuns(i);
    }
}

void PolarRunDiagram::drawPlane(uint32_t plane, const PixelRect& rect)
{
    canvas_.fillRect(rect, white);
    if (plane >= data_.planeCount) {
        return;
    }
    // Uses the scale of all planes, not just this one, so a plane looks the same here as in the
    // overview.
    drawAxes(rect, plane, false, scaleMaximum());
    drawRuns(plane);
}

void PolarRunDiagram::drawAxes(const PixelRect& rect, uint32_t plane, bool showTitle, double maximum)
{
    CanvasStateGuard keep(canvas_);
    canvas_.setTextColour(black);
    PixelRect area = rect;
    if (showTitle) {
        canvas_.setFont(GraphFont::Readout);
        const int h = canvas_.measure().height(GraphFont::Readout);
        canvas_.textInRect({ rect.left, rect.top + 5, rect.right, rect.top + 5 + h },
            printfText(std::wstring_view(L"%s %d"), BalancerTexts.Plane.str(), static_cast<int32_t>(plane + 1)),
            TextAlign::HCentre | TextAlign::VCentre);
        // The title takes its height plus 10 pixels off the top, and the circle is centred in what
        // remains.
        area.top = rect.top + 5 + h + 5;
    }
    const std::wstring unit = unitLabelText(&data_.unit, &data_.detector, nullptr, false, false, false, nullptr);
    const std::wstring topLabel = printfText(std::wstring_view(L"%s%s; 90\u00B0"), graphNumberText(maximum), unit);
    canvas_.setFont(GraphFont::Axis);
    const TextSize zero = canvas_.measure().extent(GraphFont::Axis, zeroDegrees);
    const int m = std::max(zero.width, zero.height);
    centre_ = { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
    // Leaves room for the labels around the outer circle: a 200 by 200 area with m = 12 gives a
    // radius of 100 - 12 - 11 = 77. The lower limit of 1 keeps the radius positive in a tiny
    // rectangle.
    const int t = std::max(1, std::min(area.width(), area.height()) / 2 - m - 11);
    // Pixels per unit: radius 77 and maximum 2 give 38.5.
    slope_ = t / maximum;

    canvas_.setBrush(DrawBrush::none());
    canvas_.setPen({ black, 1, PenStyle::Dotted });
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // For a radius of 77 the dotted rings lie at 19, 38 and 57; the full circle follows as a
        // solid line.
        const int r = t * quarter / 4;
        canvas_.ellipse({ centre_.x - r, centre_.y - r, centre_.x + r, centre_.y + r });
    }
    // The diagonals end slightly outside the circle: 77 gives 54 + 6 = 60 pixels in both
    // directions.
    const int d = static_cast<int>(std::cos(M_PI / 4) * t) + axisOverhang;
    canvas_.moveTo(centre_.x - d, centre_.y - d);
    canvas_.lineTo(centre_.x + d, centre_.y + d);
    canvas_.moveTo(centre_.x - d, centre_.y + d);
    canvas_.lineTo(centre_.x + d, centre_.y - d);

    canvas_.setPen({ black, 1, PenStyle::Solid });
    canvas_.ellipse({ centre_.x - t, centre_.y - t, centre_.x + t, centre_.y + t });
    canvas_.moveTo(centre_.x, centre_.y - t - axisOverhang);
    canvas_.lineTo(centre_.x, centre_.y + t + axisOverhang);
    canvas_.moveTo(centre_.x - t - axisOverhang, centre_.y);
    canvas_.lineTo(centre_.x + t + axisOverhang, centre_.y);

    canvas_.text(centre_.x + t + axisOverhang, centre_.y, zeroDegrees, TextAlign::Left | TextAlign::VCentre);
    canvas_.text(centre_.x, centre_.y - t - axisOverhang, topLabel, TextAlign::HCentre | TextAlign::Bottom);
}

GraphPoint PolarRunDiagram::toPixel(double real, double imaginary) const
{
    const double r = std::hypot(real, imaginary);
    const double s = r * slope_;
    const double phi = std::atan2(imaginary, real);
    // Pixel rows grow downwards, so the imaginary part is subtracted to put 90 degrees at the top.
    // With centre (100, 100) and slope 38.5 the vector 1 + 1i lands at (138, 62); a zero vector
    // lands on the centre.
    return { static_cast<int>(std::cos(phi) * s) + centre_.x, centre_.y - static_cast<int>(std::sin(phi) * s) };
}

void PolarRunDiagram::drawRuns(uint32_t plane)
{
    // The index is not checked here; both callers make sure that the plane is below planeCount.
    const auto& vectors = data_.points[plane];
    if (vectors.empty()) {
        return;
    }
    CanvasStateGuard keep(canvas_);
    canvas_.setPen({ red, 1, PenStyle::Solid });
    canvas_.setBrush({ red, false });
    canvas_.setTextColour(red);
    canvas_.setFont(GraphFont::Axis);
    GraphPoint previous {};
    for (size_t i = 0; i < vectors.size(); ++i) {
        const GraphPoint p = toPixel(vectors[i].real(), vectors[i].imag());
        // The first run has no predecessor to be joined to.
        if (i > 0) {
            canvas_.moveTo(previous.x, previous.y);
            canvas_.lineTo(p.x, p.y);
        }
        canvas_.ellipse({ p.x - dotRadius, p.y - dotRadius, p.x + dotRadius, p.y + dotRadius });
        canvas_.text(p.x - dotRadius, p.y - dotRadius, runLabel(i), TextAlign::Right | TextAlign::Bottom);
        previous = p;
    }
}

} // namespace k6200
