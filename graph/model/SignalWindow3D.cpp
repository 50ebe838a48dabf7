/*
 * Draws a stack of spectra in slanted planes: a third of the plot's width and height goes to
 * depth, and a plane is reached by moving the pixel origins of the X and Y axes. layout has to run
 * first, since it sets the spans, rectangles and skews that the drawing reads. The slice methods
 * share one polygon buffer, which each sizes and empties before adding points. Drawing at a depth
 * leaves the axes in that plane until another depth is set or resetDepth is called.
 */
#include "graph/model/SignalWindow3D.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <new>

#include "graph/model/SignalWindow2D.h"

namespace {

// The most points a slice polygon may hold.
constexpr size_t polygonLimit = size_t { 1 } << 29;

} // namespace

SignalWindow3D::SignalWindow3D()
{
    zAxis.setRangeMode(AxisRangeMode::User);
}

void SignalWindow3D::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    setRect(measure, rect, lines, withAxes);
    const int l = plotRect.left;
    const int t = plotRect.top;
    const int r = plotRect.right;
    const int b = plotRect.bottom;
    const int g = (r - l) / 3;
    const int h = (b - t) / 3;
    frontRect = { l, t + h, r - g, b };
    backRect = { l + g, t, r, b - h };
    xAxis.setPixelSpan(l, r - g);
    yAxis.setPixelSpan(b, t + h);
    // The depth is the length of the slanted edge in pixels, cut to a whole number. With a plot of
    // 360 by 270, g is 120, h is 90 and the depth 150, so the skews are 0.8 and -0.6, and Z pixel
    // 50 lies 40 right and 30 up.
    const int depth = static_cast<int>(std::hypot(g, h));
    zAxis.setPixelSpan(0, depth);
    // A plot without size has no depth to skew by.
    skewX = depth > 0 ? static_cast<double>(g) / depth : 0.0;
    skewY = depth > 0 ? -static_cast<double>(h) / depth : 0.0;
}

void SignalWindow3DProporcional::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    // The base layout comes first because the stretch is measured from the spans it sets, which
    // are those of the front plane, not of the whole plot.
    SignalWindow3D::layout(measure, rect, lines, withAxes);
    const AxisStretch stretch = AxisStretch::of(
        std::abs(xAxis.spanEnd() - xAxis.spanStart()), std::abs(yAxis.spanEnd() - yAxis.spanStart()));
    if (stretch.y != 1.0) {
        yAxis.setRangeExpansion(stretch.y);
    } else {
        xAxis.setRangeExpansion(stretch.x);
    }
}

void SignalWindow3D::setDepthPixel(int zPixel)
{
    // The shift is cut toward zero to whole pixels and replaces the previous plane's origin rather
    // than adding to it.
    xAxis.setPixelOrigin(static_cast<int>(zPixel * skewX));
    yAxis.setPixelOrigin(static_cast<int>(zPixel * skewY));
}

void SignalWindow3D::setDepth(double z)
{
    setDepthPixel(zAxis.pixels().toPixel(z));
}

void SignalWindow3D::resetDepth(Canvas& canvas)
{
    canvas.clearClip();
    xAxis.setPixelOrigin(0);
    yAxis.setPixelOrigin(0);
}

bool SignalWindow3D::zPixelInSpan(int zp) const
{
    return std::min(zAxis.pixelStart(), zAxis.pixelEnd()) <= zp && zp <= std::max(zAxis.pixelStart(), zAxis.pixelEnd());
}

void SignalWindow3D::resizePolygon(size_t n)
{
    if (n >= polygonLimit) {
        throw std::bad_alloc();
    }
    // The vector only grows, so its size can exceed the room asked for; polygonSize is the bound
    // that adding points checks, and polygonCount is the part in use.
    if (polygon.size() < n) {
        polygon.resize(n);
    }
    polygonSize = n;
    polygonCount = 0;
}

void SignalWindow3D::addPolygonPoint(double x, double y, int zPixel)
{
    if (polygonCount >= polygonSize) {
        return;
    }
    setDepthPixel(zPixel);
    GraphPoint p = pixelOf(x, y);
    // Values outside the Y range flatten against its edge instead of running past it; X is not
    // limited here.
    p.y = std::clamp(p.y, std::min(yAxis.pixelStart(), yAxis.pixelEnd()), std::max(yAxis.pixelStart(), yAxis.pixelEnd()));
    polygon[polygonCount++] = p;
}

void SignalWindow3D::addPolygonPointAtZ(double x, double y, double z)
{
    const int zp = zAxis.pixels().toPixel(z);
    if (zPixelInSpan(zp)) {
        addPolygonPoint(x, y, zp);
    }
}

void SignalWindow3D::fillPolygonXor(Canvas& canvas) const
{
    // Two points enclose nothing, as when a slice has only its two base points.
    if (polygonCount < 3) {
        return;
    }
    CanvasStateGuard keep(canvas);
    canvas.setPen(style.cascadeCursor);
    canvas.setBrush(style.cascadeCursorBrush);
    const std::span<const GraphPoint> points(polygon.data(), polygonCount);
    if (canvas.canXor()) {
        canvas.setXor(true);
        canvas.polygon(points);
        canvas.setXor(false);
    } else {
        canvas.polygon(points);
    }
}

void SignalWindow3D::drawSliceAlongZ(Canvas& canvas, double index, const double* values, const double* z, int count)
{
    if (index < xAxis.userRange().low || index > xAxis.userRange().high) {
        return;
    }
    resizePolygon(static_cast<size_t>(std::max(count, 0)) + 2);
    // The outline starts at the end of the axis where z is smaller, so samples in ascending z
    // follow on from it without crossing, even when the range runs downward.
    const bool rising = zAxis.userRange().high > zAxis.userRange().low;
    const int nearZ = rising ? zAxis.pixelStart() : zAxis.pixelEnd();
    const int farZ = rising ? zAxis.pixelEnd() : zAxis.pixelStart();
    addPolygonPoint(index, 0.0, nearZ);
    for (int i = 0; i < count; ++i) {
        const int zp = zAxis.pixels().toPixel(z[i]);
        if (zPixelInSpan(zp)) {
            addPolygonPoint(index, values[i], zp);
        }
    }
    addPolygonPoint(index, 0.0, farZ);
    fillPolygonXor(canvas);
}

void SignalWindow3D::drawSliceAlongZWithCut(
    Canvas& canvas, double index, double cutValue, double cutZ, const double* values, const double* z, int count)
{
    if (index < xAxis.userRange().low || index > xAxis.userRange().high) {
        return;
    }
    resizePolygon(static_cast<size_t>(std::max(count, 0)) + 3);
    const bool rising = zAxis.userRange().high > zAxis.userRange().low;
    const int nearZ = rising ? zAxis.pixelStart() : zAxis.pixelEnd();
    const int farZ = rising ? zAxis.pixelEnd() : zAxis.pixelStart();
    auto add = [&](int i) {
        const int zp = zAxis.pixels().toPixel(z[i]);
        if (zPixelInSpan(zp)) {
            addPolygonPoint(index, values[i], zp);
        }
    };
    addPolygonPoint(index, 0.0, nearZ);
    // Samples are split around the cut so that its point falls into place by z. With z of 1, 2 and
    // 3, a cut at 2 replaces the sample there by cutValue; a cut at 2.5 keeps all three, and with
    // the two base points fills the room of count + 3.
    for (int i = 0; i < count; ++i) {
        if (z[i] < cutZ) {
            add(i);
        }
    }
    const ValueRange zRange = zAxis.userRange();
    const bool cutShown = std::min(zRange.low, zRange.high) <= cutZ && cutZ <= std::max(zRange.low, zRange.high);
    if (cutShown) {
        addPolygonPointAtZ(index, cutValue, cutZ);
    }
    for (int i = 0; i < count; ++i) {
        // A sample exactly at the cut is kept only when the cut's own point is not shown, so the
        // outline never has both.
        if (z[i] > cutZ || (z[i] == cutZ && !cutShown)) {
            add(i);
        }
    }
    addPolygonPoint(index, 0.0, farZ);
    fillPolygonXor(canvas);
}

void SignalWindow3D::drawFilledSlice(Canvas& canvas, uint32_t colour, const double* values, int start, int end, double z)
{
    const int zp = zAxis.pixels().toPixel(z);
    if (!zPixelInSpan(zp) || end < start) {
        return;
    }
    // The plane is set before the columns and heights are read, because xPixel and yPixel map into
    // the current plane.
    setDepthPixel(zp);
    const int left = std::max(xAxis.pixelStart(), plotRect.left);
    const int right = std::min(xAxis.pixelEnd() + 1, plotRect.right + 1);
    const int top = std::max(yAxis.pixelEnd(), plotRect.top);
    const int bottom = std::min(yAxis.pixelStart() + 1, plotRect.bottom + 1);
    resizePolygon(static_cast<size_t>(end - start) + 10);
    auto add = [&](int x, int y) {
        if (polygonCount < polygonSize) {
            polygon[polygonCount++] = { x, std::clamp(y, top, std::max(top, bottom)) };
        }
    };
    add(left, bottom);
    int column = xPixel(start);
    double peak = values[start];
    // Samples that fall on one pixel column become one point at their largest value, so narrow
    // peaks survive. Columns 40, 40, 41 with values 3, 7, 2 give a point for 7 at 40 and one for 2
    // at 41.
    for (int i = start + 1; i <= end; ++i) {
        const int x = xPixel(i);
        if (x > column) {
            add(column, yPixel(peak));
            column = x;
            peak = -DBL_MAX;
        }
        peak = std::max(peak, values[i]);
    }
    add(column, yPixel(peak));
    add(right, bottom);
    // The outline serves as a clip: the colour bands are painted across the whole rectangle and
    // show only inside it.
    canvas.clipPolygon(std::span<const GraphPoint>(polygon.data(), polygonCount));
    std::array<uint32_t, 7> colours = style.cascade;
    if (colour != 0) {
        colours.fill(colour);
    }
    const int band = (bottom - top) / 6;
    for (int k = 0; k < 6; ++k) {
        const int bandTop = top + k * band;
        // The last band takes the rest of the division: a height of 100 gives five bands of 16 and
        // one of 20.
        const int bandBottom = k == 5 ? bottom : top + (k + 1) * band;
        canvas.gradientRect({ left, bandTop, right, bandBottom }, colours[static_cast<size_t>(k)], colours[static_cast<size_t>(k) + 1]);
    }
    canvas.clipRect(plotClip);
}

void SignalWindow3D::drawXYZCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x,
    const double* y, const double* z, int start, int end, bool dots)
{
    CanvasStateGuard keep(canvas);
    canvas.setPen(pen);
    canvas.setBrush(brush);
    // Later samples of a run get dots only when they are sparse along the depth: with 150 pixels,
    // end - start must be under 37.
    const bool everyDot = dots && end - start < std::abs(zAxis.spanEnd() - zAxis.spanStart()) / 4;
    int i = start;
    while (skipNoValueSamples(x, y, i, end)) {
        setDepth(z[i]);
        GraphPoint p = pixelOf(x[i], y[i]);
        canvas.moveTo(p.x, p.y);
        // The first sample of a run has its dot whatever dots says, so a single value between two
        // gaps still shows.
        dotAt(canvas, p);
        // A no-value sample ends the run; the outer loop then skips it and starts a new line, so
        // gaps are not bridged.
        for (++i; i <= end && x[i] < DBL_MAX && y[i] < DBL_MAX; ++i) {
            setDepth(z[i]);
            p = pixelOf(x[i], y[i]);
            canvas.lineTo(p.x, p.y);
            if (everyDot) {
                dotAt(canvas, p);
            }
        }
    }
}

void SignalWindow3D::drawVectorAtDepth(Canvas& canvas, const DrawPen& pen, double x, double y, double z)
{
    setDepth(z);
    if (x >= DBL_MAX || y >= DBL_MAX) {
        return;
    }
    canvas.setPen(pen);
    const GraphPoint origin = pixelOf(0.0, 0.0);
    const GraphPoint p = pixelOf(x, y);
    canvas.moveTo(origin.x, origin.y);
    canvas.lineTo(p.x, p.y);
}

void SignalWindow3D::drawWalls(Canvas& canvas, bool allLines)
{
    CanvasStateGuard keep(canvas);
    const PixelRect& f = frontRect;
    const PixelRect& b = backRect;
    canvas.setPen(style.axis);
    canvas.moveTo(b.right, b.bottom + 1);
    canvas.lineTo(b.left - 1, b.bottom + 1);
    canvas.lineTo(b.left - 1, b.top);
    canvas.moveTo(b.left - 1, b.bottom + 1);
    canvas.lineTo(f.left - 1, f.bottom + 1);
    const int dx = b.left - f.left;
    // The ticks are used as they were last laid out, since nothing here lays them out. Each line
    // runs along the floor to the back wall and then up it.
    for (const TickLabel& tick : xAxis.ticks().labels()) {
        if (tick.tickPixel == f.left || (!tick.zero && !allLines)) {
            continue;
        }
        canvas.setPen(tick.zero ? style.solidGrid : style.grid);
        canvas.moveTo(tick.tickPixel, f.bottom);
        canvas.lineTo(tick.tickPixel + dx, b.bottom);
        canvas.lineTo(tick.tickPixel + dx, b.top);
    }
    const int dy = b.bottom - f.bottom;
    for (const TickLabel& tick : yAxis.ticks().labels()) {
        if (tick.tickPixel == f.bottom || (!tick.zero && !allLines)) {
            continue;
        }
        canvas.setPen(tick.zero ? style.solidGrid : style.grid);
        canvas.moveTo(f.left - 1, tick.tickPixel);
        canvas.lineTo(b.left - 1, tick.tickPixel + dy);
        canvas.lineTo(b.right, tick.tickPixel + dy);
    }
}

void SignalWindow3DPolar::drawRings(Canvas& canvas, double z)
{
    setDepth(z);
    CanvasStateGuard keep(canvas);
    const GraphPoint centre = pixelOf(0.0, 0.0);
    const int dx = xAxis.pixelOrigin();
    const int dy = yAxis.pixelOrigin();
    const PixelRect plane { frontRect.left + dx, frontRect.top + dy, frontRect.right + dx, frontRect.bottom + dy };
    canvas.setPen(style.grid);
    canvas.setBrush(DrawBrush::none());
    canvas.setTextBackground(false);
    canvas.moveTo(centre.x, plane.top);
    canvas.lineTo(centre.x, plane.bottom);
    canvas.moveTo(plane.left, centre.y);
    canvas.lineTo(plane.right, centre.y);
    xAxis.layoutTicks(canvas.measure());
    // The tick list lies on the span without the plane's origin.
    const int x0 = centre.x - dx;
    for (const TickLabel& tick : xAxis.ticks().labels()) {
        // Ticks right of the centre are enough for full circles. A centre at 180 in a plane
        // shifted by 40 gives x0 = 140, so a tick at 170 makes a ring of radius 30.
        if (tick.tickPixel > x0) {
            const int r = tick.tickPixel - x0;
            canvas.ellipse({ centre.x - r, centre.y - r, centre.x + r, centre.y + r });
        }
    }
}
