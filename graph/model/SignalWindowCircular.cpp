/*
 * Plots samples around a centre, with the value as the distance and the angle in radians. layout
 * has to run before any drawing: it sets the centre, the two ring radii and the Y axis's pixel
 * span, which here measures distance from the centre rather than screen rows. Curves and radius
 * lines turn a value into a distance through that axis and then into a point with polarToPixel.
 */
#include "graph/model/SignalWindowCircular.h"

#include <algorithm>
#include <cmath>

#include "core/util/NoValueMath.h"

SignalWindowCircular::SignalWindowCircular()
{
    yAxis.ticks().clampHighEdge = false;
    yAxis.ticks().edgeLabelsWhenSparse = true;
}

void SignalWindowCircular::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    setRect(measure, rect, lines, withAxes);
    const int textHeight = measure.height(GraphFont::Axis);
    plotRect.top += textHeight;
    plotRect.right -= textHeight;
    centreY = (plotRect.bottom + plotRect.top) / 2;
    centreX = (plotRect.right + plotRect.left) / 2;
    // Six units fit the shorter side, so the outer ring of radius 3u stays inside. A plot of 310
    // by 250 gives u = 41 and rings at 41 and 123; a negative size counts as 0.
    const int u = std::max(0, std::min(plotRect.height(), plotRect.width())) / 6;
    innerRadius = u;
    outerRadius = 3 * u;
    yAxis.setPixelSpan(u, 3 * u);
}

GraphPoint SignalWindowCircular::polarToPixel(double radius, double angle) const
{
    return { centreX + roundToInt(radius * std::cos(angle)), centreY - roundToInt(radius * std::sin(angle)) };
}

void SignalWindowCircular::drawPolarCurve(
    Canvas& canvas, const DrawPen& pen, const double* values, const double* angles, int start, int end) const
{
    if (end < start) {
        return;
    }
    canvas.setPen(pen);
    const Transform& y = yAxis.pixels();
    // The radius stays fractional until the point is projected, so rounding to pixels happens
    // once.
    GraphPoint previous = polarToPixel(y.toPixelF(values[start]), angles[start]);
    canvas.moveTo(previous.x, previous.y);
    for (int i = start + 1; i <= end; ++i) {
        const GraphPoint p = polarToPixel(y.toPixelF(values[i]), angles[i]);
        // Samples that land on the last drawn pixel add no segment.
        if (p != previous) {
            canvas.lineTo(p.x, p.y);
            previous = p;
        }
    }
}

void SignalWindowCircular::drawRings(Canvas& canvas) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.solidGrid);
    canvas.setBrush(DrawBrush::none());
    canvas.moveTo(centreX, plotRect.top);
    canvas.lineTo(centreX, plotRect.bottom);
    canvas.moveTo(plotRect.left, centreY);
    canvas.lineTo(plotRect.right, centreY);
    for (int r : { innerRadius, outerRadius }) {
        canvas.ellipse({ centreX - r, centreY - r, centreX + r, centreY + r });
    }
}

void SignalWindowCircular::drawRadius(Canvas& canvas, const DrawPen& pen, double value, double angle) const
{
    canvas.setPen(pen);
    const GraphPoint p = polarToPixel(yAxis.pixels().toPixelF(value), angle);
    canvas.moveTo(centreX, centreY);
    canvas.lineTo(p.x, p.y);
}

void SignalWindowCircular::drawPolarFlagTicks(
    Canvas& canvas, const DrawPen& pen, const uint8_t* flags, const double* angles, int start, int end) const
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    const int h = canvas.measure().height(GraphFont::Axis);
    for (int i = start; i <= end; ++i) {
        // Only the lowest bit counts: a flag byte of 3 gets a tick, 2 does not.
        if ((flags[i] & 1) == 0) {
            continue;
        }
        const GraphPoint outer = polarToPixel(outerRadius, angles[i]);
        const GraphPoint inner = polarToPixel(outerRadius - h, angles[i]);
        canvas.moveTo(outer.x, outer.y);
        canvas.lineTo(inner.x, inner.y);
    }
}
