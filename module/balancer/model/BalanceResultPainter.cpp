/*
 * Paints the summed correction of a project plane by plane, each as a title, a rotor pictogram and
 * a small table set from the bottom edge upwards. The draw method measures the fonts once and
 * keeps the column widths and row height in members; drawPlane and row only read them, and they
 * are zero until draw has run. The blade count decides whether the correction appears as one mass
 * at an angle or as two masses on two blades.
 */
#include "module/balancer/model/BalanceResultPainter.h"

#include <algorithm>
#include <string>

#include "core/balancer/ProjectBalancer.h"
#include "core/skin/Colour.h"
#include "core/util/NoValue.h"
#include "core/util/Printf.h"
#include "module/balancer/model/RotorPictogram.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/BalancerTexts.h"

namespace k6200 {

namespace {

// Upper limit for the side of the pictogram in pixels; in a larger rectangle the picture stays
// this size and is centred.
constexpr int largestPicture = 200;

} // namespace

int balancerLabelWidth(const TextMeasure& measure, GraphFont font)
{
    // The list holds more labels than this painter draws, so the width does not depend on which
    // rows are shown. The appended "8888" leaves room for digits after the two coefficient labels.
    const std::wstring labels[] = {
        BalancerTexts.Trial.str(),
        BalancerTexts.Ampl.str(),
        BalancerTexts.Phase.str(),
        BalancerTexts.Speed.str(),
        BalancerTexts.DFA.str() + L"8888",
        BalancerTexts.DFP.str() + L"8888",
        BalancerTexts.Weight.str(),
        BalancerTexts.Angle.str(),
        BalancerTexts.Effect.str(),
        BalancerTexts.Blade.str(),
        BalancerTexts.Quality.str(),
    };
    int widest = 0;
    for (const std::wstring& label : labels) {
        widest = std::max(widest, measure.width(font, label));
    }
    return widest;
}

int balancerValueWidth(const TextMeasure& measure, GraphFont font)
{
    // Sample with a sign, three digits and a signed two-digit exponent; a value text wider than
    // this does not fit the column.
    return measure.width(font, L"+88.8e+88");
}

bool correctionArcClockwise(const BalancerSettings& settings, uint32_t plane)
{
    // The second plane reverses the sense of the first. Rotation 0 gives true for plane 0 and
    // false for plane 1; any other rotation gives false for plane 0 and true for plane 1.
    return (settings.rotation == 0) != (plane % 2 == 1);
}

void BalanceResultPainter::draw(const PixelRect& rect)
{
    CanvasStateGuard keep(canvas_);
    canvas_.fillRect(rect, white);
    const TextMeasure& measure = canvas_.measure();
    // These sizes must be set before drawPlane, whose layout and rows are computed from them. Each
    // is measured with the font that row later selects for that column.
    labelWidth_ = balancerLabelWidth(measure, labelFont);
    valueWidth_ = balancerValueWidth(measure, valueFont);
    rowHeight_ = measure.height(valueFont);
    const uint32_t planes = project_.planeCount();
    if (planes == 1) {
        drawPlane(rect, 0);
    } else if (planes == 2) {
        // The right half ends at rect.right, so an odd pixel goes to it: a width of 401 gives 200
        // and 201.
        const int middle = rect.left + rect.width() / 2;
        drawPlane({ rect.left, rect.top, middle, rect.bottom }, 0);
        drawPlane({ middle, rect.top, rect.right, rect.bottom }, 1);
    }
}

// The caller passes the bottom edge and moves it up by rowHeight_ between rows. The unit column
// takes what is left up to the right edge of the rectangle.
void BalanceResultPainter::row(
    const PixelRect& rect, int bottom, const std::wstring& label, const std::wstring& value, const std::wstring& unit)
{
    const int top = bottom - rowHeight_;
    canvas_.setFont(labelFont);
    canvas_.textInRect({ rect.left + 5, top, rect.left + labelWidth_, bottom }, label,
        TextAlign::Left | TextAlign::VCentre);
    const int valueRight = rect.left + labelWidth_ + valueWidth_;
    canvas_.setFont(valueFont);
    canvas_.textInRect({ rect.left + labelWidth_, top, valueRight, bottom }, value, TextAlign::Right | TextAlign::VCentre);
    canvas_.setFont(unitFont);
    canvas_.textInRect({ valueRight + 5, top, rect.right, bottom }, unit, TextAlign::Left | TextAlign::VCentre);
}

void BalanceResultPainter::drawPlane(const PixelRect& rect, uint32_t plane)
{
    CanvasStateGuard keep(canvas_);
    canvas_.setTextColour(black);
    canvas_.setFont(labelFont);
    const int titleHeight = canvas_.measure().height(labelFont);
    canvas_.textInRect({ rect.left, rect.top + 5, rect.right, rect.top + 5 + titleHeight },
        printfText(std::wstring_view(L"%s %d"), BalancerTexts.Plane.str(), static_cast<int32_t>(plane + 1)),
        TextAlign::HCentre | TextAlign::Top);

    // Five rows are kept free below the picture in both layouts. With a rectangle 300 wide and 400
    // high at the origin, and title and rows 20 high, titleBottom is 25, available 275 and side
    // 200, which puts the square at left 50 and top 62.
    const int titleBottom = rect.top + 5 + titleHeight;
    const int available = (rect.bottom - 5 * rowHeight_) - titleBottom;
    // A rectangle too low for title and rows makes available negative; the side then becomes 0
    // instead of turning the square inside out.
    const int side = std::max(0, std::min({ rect.width(), available, largestPicture }));
    const int left = rect.left + rect.width() / 2 - side / 2;
    const int top = titleBottom + available / 2 - side / 2;
    const PixelRect square { left, top, left + side, top + side };

    const BalancerSettings& settings = project_.settings();
    double mass = kNoValue;
    double angle = kNoValue;
    project_.sumCorrections(plane, mass, angle);
    const bool clockwise = correctionArcClockwise(settings, plane);
    const std::wstring massUnit = printfText(std::wstring_view(L"[%s]"), unitText(&settings.massUnit));
    const std::wstring angleUnit = L"[\u00B0]";
    RotorPictogram pictogram(canvas_, GraphFont::Axis);
    int bottom = rect.bottom;
    // With fewer than three blades the correction stays one mass at an angle, as two opposite
    // blades cannot make up a mass in every direction. Its rows take the upper two of the five
    // reserved.
    if (settings.bladeCount < 3) {
        bottom -= 3 * rowHeight_;
        row(rect, bottom, BalancerTexts.Angle.str(), phaseText(angle), angleUnit);
        bottom -= rowHeight_;
        row(rect, bottom, BalancerTexts.Weight.str(), graphNumberText(mass), massUnit);
        pictogram.drawMass(square, angle, clockwise, false);
        return;
    }
    int32_t bladeA = 1;
    int32_t bladeB = 1;
    double massA = kNoValue;
    double massB = kNoValue;
    splitOnBlades(angle, mass, settings.bladeCount, bladeA, bladeB, massA, massB);
    // The rows are written from the bottom up, so blade B comes first and blade A ends up above
    // it, each blade number over its weight. The fifth row stays empty as a gap below the picture.
    row(rect, bottom, BalancerTexts.Weight.str(), graphNumberText(massB), massUnit);
    bottom -= rowHeight_;
    row(rect, bottom, BalancerTexts.Blade.str(), std::to_wstring(bladeB), L"");
    bottom -= rowHeight_;
    row(rect, bottom, BalancerTexts.Weight.str(), graphNumberText(massA), massUnit);
    bottom -= rowHeight_;
    row(rect, bottom, BalancerTexts.Blade.str(), std::to_wstring(bladeA), L"");
    pictogram.drawBlades(square, settings.bladeCount, bladeA, bladeB, clockwise, false);
}

} // namespace k6200
