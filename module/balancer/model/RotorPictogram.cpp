/*
 * Draws the rotor picture into one rectangle of a canvas. Both public methods select the font and
 * clear the rectangle. Then layout() fits the disc between the texts, draws the heading and the
 * 0-degree pointer and returns the measures that the later steps share. Every angle goes through
 * pointOnCircle(), so the clockwise flag mirrors sector, icons and arrow alike. Later shapes cover
 * earlier ones: disc or blades first, then the sector, then the icons, with the rotation arrow
 * outside the rim.
 */
#include "module/balancer/model/RotorPictogram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/skin/Colour.h"
#include "core/util/NoValue.h"
#include "text/sections/BalancerBasicDlgTexts.h"
#include "text/sections/BalancerTexts.h"

namespace k6200 {

namespace {

constexpr double degreesPerRadian = 57.29577952383886;
// Points of an arc: one every few degrees is smooth at the sizes drawn.
constexpr double arcStep = 3.0;
constexpr int32_t mostBladesDrawn = 80;

// An isosceles triangle with its tip at (c, d) and its base, as long as the arrow, centred on (a, b).
void arrowHead(Canvas& canvas, GraphPoint base, GraphPoint tip)
{
    // Half the arrow's direction, turned by a quarter to give the base corners. From base (0, 0)
    // to tip (0, -10), e is -5 and f is 0, so the base runs from (-5, 0) to (5, 0).
    const int e = (tip.y - base.y) / 2;
    const int f = (tip.x - base.x) / 2;
    const GraphPoint corners[] = { tip, { base.x + e, base.y - f }, { base.x - e, base.y + f } };
    canvas.polygon(corners);
}

// The points of an arc from one angle to a larger one, both ends included.
std::vector<GraphPoint> arcPoints(GraphPoint centre, int radius, bool clockwise, double from, double to)
{
    std::vector<GraphPoint> points;
    for (double a = from; a < to; a += arcStep) {
        points.push_back(pointOnCircle(centre, a, radius, clockwise));
    }
    // The end is added on its own because the steps seldom land on it. From 155 to 200 the loop
    // stops at 197, and this adds 200 as the sixteenth point.
    points.push_back(pointOnCircle(centre, to, radius, clockwise));
    return points;
}

} // namespace

// The sine goes to x and the cosine to y, subtracted because y grows downwards, so angle 0 is at
// the top. Only x is mirrored for the other direction.
GraphPoint pointOnCircle(GraphPoint centre, double angle, int radius, bool clockwise)
{
    const double radians = angle / degreesPerRadian;
    const int dx = static_cast<int>(std::sin(radians) * radius);
    const int dy = static_cast<int>(std::cos(radians) * radius);
    return { clockwise ? centre.x + dx : centre.x - dx, centre.y - dy };
}

RotorPictogram::Layout RotorPictogram::layout(const PixelRect& rect)
{
    // The height is that of font_, but text is drawn in the canvas's current font. The callers
    // therefore select font_ before they come here.
    const int h = canvas_.measure().height(font_);
    Layout l;
    const int w = rect.width();
    // Three text heights and 8 pixels are kept free for heading, pointer and bottom text. A 200 by
    // 260 rectangle with text height 10 leaves 222, so the width decides and the radius is 100. A
    // rectangle too low for the texts gives radius 0 instead of a negative one.
    const int space = rect.bottom - 3 * h - rect.top - 8;
    l.radius = std::max(0, std::min(w, space) / 2);
    l.centre = { (rect.left + rect.right) / 2, rect.bottom - l.radius - h - 8 };
    l.disc = { l.centre.x - l.radius, l.centre.y - l.radius, l.centre.x + l.radius, l.centre.y + l.radius };
    l.iconRadius = std::min(w, rect.height()) / 20;
    l.iconOrbit = l.radius - l.iconRadius - 5;

    CanvasStateGuard keep(canvas_);
    canvas_.setBrush({ black, false });
    canvas_.setPen({ black, 1, PenStyle::Solid });
    canvas_.setTextColour(black);
    canvas_.textInRect({ rect.left, rect.top + 5, rect.right, rect.top + 5 + h }, BalancerTexts.TrialPosition.str(),
        TextAlign::HCentre | TextAlign::VCentre);
    const GraphPoint tip { l.centre.x, l.centre.y - l.radius - 2 };
    const int baseY = rect.top + h + 5;
    // Half the pointer's height on each side makes its base about as wide as it is high.
    const int half = std::abs(tip.y - baseY) / 2;
    const GraphPoint pointer[] = { tip, { l.centre.x - half, baseY }, { l.centre.x + half, baseY } };
    canvas_.polygon(pointer);
    return l;
}

void RotorPictogram::drawPieSlice(const Layout& l, bool clockwise, double from, double to)
{
    // An end at or before the start is moved on by one turn, since arcPoints() needs rising
    // angles: 350 to 10 becomes 350 to 370.
    if (to <= from) {
        to += 360.0; // coinciding radials: the whole disc
    }
    std::vector<GraphPoint> points { l.centre };
    const std::vector<GraphPoint> arc = arcPoints(l.centre, l.radius, clockwise, from, to);
    points.insert(points.end(), arc.begin(), arc.end());
    canvas_.polygon(points);
}

void RotorPictogram::drawIcon(bool trial, GraphPoint at, int r)
{
    CanvasStateGuard keep(canvas_);
    canvas_.setPen({ black, 1, PenStyle::Solid });
    canvas_.setBrush({ trial ? red : black, false });
    canvas_.ellipse({ at.x - r, at.y - r, at.x + r, at.y + r });
}

void RotorPictogram::drawRotationArrow(const PixelRect& textRect, GraphPoint centre, int radius, bool clockwise)
{
    // The arc runs 8 pixels outside the rim and through the bottom at 180 degrees. layout() leaves
    // 8 pixels and one text height below the disc, so the arc just reaches the top of the text.
    // The head continues from 200 to 205 degrees and so points along the rotation.
    const int r = radius + 8;
    CanvasStateGuard keep(canvas_);
    canvas_.setBrush({ black, false });
    canvas_.setPen({ black, 1, PenStyle::Solid });
    const std::vector<GraphPoint> arc = arcPoints(centre, r, clockwise, 155.0, 200.0);
    canvas_.polyline(arc);
    arrowHead(canvas_, arc.back(), pointOnCircle(centre, 205.0, r, clockwise));
    canvas_.setTextColour(black);
    const int h = canvas_.measure().height(font_);
    canvas_.textInRect({ textRect.left, textRect.bottom - h, textRect.right, textRect.bottom },
        BalancerBasicDlgTexts.Rotation.str(), TextAlign::HCentre | TextAlign::Bottom);
}

void RotorPictogram::drawMass(const PixelRect& rect, double angle, bool clockwise, bool showTrialMass)
{
    CanvasStateGuard keep(canvas_);
    canvas_.setFont(font_);
    paintMass(rect, angle, clockwise, showTrialMass);
}

void RotorPictogram::paintMass(const PixelRect& rect, double angle, bool clockwise, bool showTrialMass)
{
    // The clearing has to come before layout(), which already draws the heading and the pointer.
    canvas_.fillRect(rect, white);
    const Layout l = layout(rect);
    canvas_.setPen({ black, 1, PenStyle::Solid });
    canvas_.setBrush({ white, false });
    canvas_.ellipse(l.disc);
    if (!isNoValue(angle)) {
        const GraphPoint p0 = pointOnCircle(l.centre, 0.0, l.iconOrbit, clockwise);
        const GraphPoint p1 = pointOnCircle(l.centre, angle, l.iconOrbit, clockwise);
        // So close to 0 degrees that both points share a pixel column, a line replaces the sector.
        // With an orbit of 85, 0.5 degrees moves x by 0.74, cut to 0, while 1 degree moves it by
        // 1. The limit of 90 keeps 360 degrees out, which ends on the same pixel but means the
        // whole disc.
        if (p1.x == p0.x && p1.y < l.centre.y && std::fabs(angle) < 90.0) {
            canvas_.moveTo(l.centre.x, l.centre.y);
            canvas_.lineTo(p0.x, p0.y);
        } else {
            canvas_.setBrush({ blue, false });
            // The smaller angle has to come first. Passing 0 and -90 would wrap to 270 and fill
            // the other three quarters.
            if (angle >= 0.0) {
                drawPieSlice(l, clockwise, 0.0, angle);
            } else {
                drawPieSlice(l, clockwise, angle, 0.0);
            }
            canvas_.setBrush({ white, false });
        }
        if (showTrialMass) {
            drawIcon(true, p0, l.iconRadius);
        }
        drawIcon(false, p1, l.iconRadius);
    }
    drawRotationArrow(rect, l.centre, l.radius, clockwise);
}

void RotorPictogram::drawBlades(
    const PixelRect& rect, int32_t bladeCount, int32_t bladeA, int32_t bladeB, bool clockwise, bool showTrialMass)
{
    CanvasStateGuard keep(canvas_);
    canvas_.setFont(font_);
    // Without blades there is no step to divide by, so only the disc and the arrow are drawn.
    if (bladeCount < 1) {
        paintMass(rect, kNoValue, clockwise, showTrialMass);
        return;
    }
    const double step = 360.0 / bladeCount;
    const double angleA = step * (bladeA - 1);
    const double angleB = step * (bladeB - 1);
    if (bladeCount > mostBladesDrawn) {
        paintMass(rect, angleA, clockwise, showTrialMass);
        return;
    }
    canvas_.fillRect(rect, white);
    const Layout l = layout(rect);
    canvas_.setPen({ black, 1, PenStyle::Solid });
    for (int32_t i = 1; i <= bladeCount; ++i) {
        const double angle = (i - 1) * step;
        canvas_.setBrush({ i == bladeA || i == bladeB ? blue : white, false });
        // A blade fills half its pitch: with 6 blades the step is 60 degrees and blade 1 reaches
        // from -15 to 15, leaving 30 degrees to the next.
        drawPieSlice(l, clockwise, angle - step / 4, angle + step / 4);
    }
    canvas_.setBrush({ white, false });
    if (showTrialMass) {
        drawIcon(true, pointOnCircle(l.centre, 0.0, l.iconOrbit, clockwise), l.iconRadius);
    }
    drawIcon(false, pointOnCircle(l.centre, angleA, l.iconOrbit, clockwise), l.iconRadius);
    drawIcon(false, pointOnCircle(l.centre, angleB, l.iconOrbit, clockwise), l.iconRadius);
    drawRotationArrow(rect, l.centre, l.radius, clockwise);
}

} // namespace k6200
