/*
 * Draws one measurement of two probes' orders, as an orbit in X and Y or as four bar plots, and
 * handles cursor, zoom and shift for whichever view the settings select. setup takes the order
 * range and the probe angles from the buffer, and recompute needs both to turn amplitudes and
 * phases into orbit points, so it has to follow setup. draw then picks the view; for the orbit it
 * also stores the cursor's coordinates, which later zooms use as their centre. The orders view
 * moves the shared view cursor, while the orbit view keeps a point index of its own.
 */
#include "graph/CGraphStaticFOrbit.h"

#include <algorithm>
#include <cmath>

#include "core/buffer/DataBufferOrders.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "core/util/Polar.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/AxisRanges.h"
#include "graph/model/CellGrid.h"
#include "graph/model/CursorSteps.h"
#include "graph/model/FilteredOrbit.h"
#include "graph/model/GraphNotice.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

namespace {

void zoomAbout(GraphAxis& axis, double centre, bool in)
{
    in ? axis.zoomInAt(centre) : axis.zoomOutAt(centre);
}

} // namespace

CGraphStaticFOrbit::CGraphStaticFOrbit()
{
    heightClass_ = 2;
    // Starts from a right-angled pair; setup replaces it with the angles of the sensors.
    probes_.setAngles(0.0f, 90.0f);
    for (int p = 0; p < 2; ++p) {
        amplitudePlots[p].xAxis.setSubMode(AxisLabelStyle::Orders);
        phasePlots[p].xAxis.setSubMode(AxisLabelStyle::Orders);
        // drawOrders sets the limits of the order axes itself, with half an order of room at the
        // upper end, so they are not to be rounded.
        amplitudePlots[p].xAxis.setNiceRounding(false);
        phasePlots[p].xAxis.setNiceRounding(false);
        phasePlots[p].yAxis.setZoomable(false);
    }
    orbitPlot.xAxis.setNiceRounding(false);
    orbitPlot.yAxis.setNiceRounding(false);
}

const k6200::DataBufferOrders* CGraphStaticFOrbit::orders() const
{
    // Gives null both when there is no buffer and when the buffer holds another kind of result, so
    // one test by the caller covers both cases.
    return dynamic_cast<const k6200::DataBufferOrders*>(dataBuffer());
}

bool CGraphStaticFOrbit::ordersView() const
{
    // Any setting other than 1, and a graph without a buffer, counts as the orbit view.
    return dataBuffer() && viewSettings().filteredOrbitView == 1;
}

bool CGraphStaticFOrbit::canMoveCursorRight() const
{
    if (!hasData())
        return false;
    // Each view tests its own cursor. With no orbit points the upper limit is -1, so an index of 0
    // cannot move right.
    return ordersView() ? view().cursor() < view().fullEnd() : orbitCursor_ < orbitPointCount() - 1;
}

bool CGraphStaticFOrbit::canMoveCursorLeft() const
{
    if (!hasData())
        return false;
    return ordersView() ? view().cursor() > view().fullStart() : orbitCursor_ > 0;
}

bool CGraphStaticFOrbit::canZoomInX() const
{
    // X can be zoomed in the orbit view alone, because drawOrders gives the order axes the full
    // order range again on each draw. The test also waits for rangeValid_, which draw sets.
    return rangeValid_ && !ordersView() && orbitPlot.xAxis.isDrawable();
}

bool CGraphStaticFOrbit::canZoomOutX() const
{
    return rangeValid_ && !ordersView() && orbitPlot.xAxis.canZoomOut();
}

bool CGraphStaticFOrbit::canShiftLeft() const
{
    return rangeValid_ && !ordersView() && orbitPlot.xAxis.canShiftDown();
}

bool CGraphStaticFOrbit::canShiftRight() const
{
    return rangeValid_ && !ordersView() && orbitPlot.xAxis.canShiftUp();
}

bool CGraphStaticFOrbit::canZoomInY() const
{
    if (!rangeValid_)
        return false;
    // One amplitude plot that can still zoom is enough to allow the command, since zoomInY acts on
    // both plots.
    return ordersView() ? amplitudePlots[0].yAxis.isDrawable() || amplitudePlots[1].yAxis.isDrawable()
                        : orbitPlot.yAxis.isDrawable();
}

bool CGraphStaticFOrbit::canZoomOutY() const
{
    if (!rangeValid_)
        return false;
    return ordersView() ? amplitudePlots[0].yAxis.canZoomOut() || amplitudePlots[1].yAxis.canZoomOut()
                        : orbitPlot.yAxis.canZoomOut();
}

bool CGraphStaticFOrbit::canShiftUp() const
{
    if (!rangeValid_)
        return false;
    return ordersView() ? amplitudePlots[0].yAxis.canShiftUp() || amplitudePlots[1].yAxis.canShiftUp()
                        : orbitPlot.yAxis.canShiftUp();
}

bool CGraphStaticFOrbit::canShiftDown() const
{
    if (!rangeValid_)
        return false;
    return ordersView() ? amplitudePlots[0].yAxis.canShiftDown() || amplitudePlots[1].yAxis.canShiftDown()
                        : orbitPlot.yAxis.canShiftDown();
}

void CGraphStaticFOrbit::cursorLeft(int repeats)
{
    if (ordersView())
        view().cursor() = std::max(view().cursor() - 1, view().fullStart());
    else
        orbitCursor_ = stepCursorLeft(orbitCursor_, repeats);
}

void CGraphStaticFOrbit::cursorRight(int repeats)
{
    // The orbit limit is held at 0 or more, so an empty orbit gives the range 0 to 0 and not a
    // last index of -1.
    if (ordersView())
        view().cursor() = std::min(view().cursor() + 1, view().fullEnd());
    else
        orbitCursor_ = stepCursorRight(orbitCursor_, repeats, std::max(orbitPointCount() - 1, 0));
}

void CGraphStaticFOrbit::zoomInX()
{
    // The centre is the cursor position that drawOrbit stored last, which is 0 if there were no
    // points to draw.
    if (!ordersView())
        zoomAbout(orbitPlot.xAxis, cursorX_, true);
}

void CGraphStaticFOrbit::zoomOutX()
{
    if (!ordersView())
        zoomAbout(orbitPlot.xAxis, cursorX_, false);
}

void CGraphStaticFOrbit::shiftLeft(int)
{
    if (!ordersView())
        orbitPlot.xAxis.shiftDown();
}

void CGraphStaticFOrbit::shiftRight(int)
{
    if (!ordersView())
        orbitPlot.xAxis.shiftUp();
}

void CGraphStaticFOrbit::zoomInY()
{
    if (ordersView()) {
        // The amplitude axes are zoomed about zero, the low end of their range, and both together
        // so that the two probes stay on comparable scales.
        amplitudePlots[0].yAxis.zoomInAt(0.0);
        amplitudePlots[1].yAxis.zoomInAt(0.0);
    }
    zoomAbout(orbitPlot.yAxis, cursorY_, true);
}

void CGraphStaticFOrbit::zoomOutY()
{
    if (ordersView()) {
        amplitudePlots[0].yAxis.zoomOutAt(0.0);
        amplitudePlots[1].yAxis.zoomOutAt(0.0);
    }
    zoomAbout(orbitPlot.yAxis, cursorY_, false);
}

void CGraphStaticFOrbit::shiftUp(int)
{
    if (ordersView()) {
        amplitudePlots[0].yAxis.shiftUp();
        amplitudePlots[1].yAxis.shiftUp();
    }
    orbitPlot.yAxis.shiftUp();
}

void CGraphStaticFOrbit::shiftDown(int)
{
    if (ordersView()) {
        amplitudePlots[0].yAxis.shiftDown();
        amplitudePlots[1].yAxis.shiftDown();
    }
    orbitPlot.yAxis.shiftDown();
}

void CGraphStaticFOrbit::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    CellGrid grid(left, top, right, bottom);
    // The four cells go to the amplitude and phase of the first probe, then to those of the
    // second.
    grid.split(4, 1, 1, 1);
    amplitudePlots[0].SignalWindowDynamic::layout(textMeasure(), grid.cellRect(0, 0), 1, true);
    phasePlots[0].SignalWindowDynamic::layout(textMeasure(), grid.cellRect(1, 0), 1, true);
    amplitudePlots[1].SignalWindowDynamic::layout(textMeasure(), grid.cellRect(2, 0), 1, true);
    phasePlots[1].SignalWindowDynamic::layout(textMeasure(), grid.cellRect(3, 0), 1, true);
    // The orbit takes the whole area and so overlaps the four cells; draw shows one view or the
    // other.
    orbitPlot.layout(textMeasure(), { left, top, right, bottom }, 1, true);
    const PixelRect& r = orbitPlot.plotRect;
    // The labels sit around the largest circle that fits the orbit plot, so plotRect must be laid
    // out first. A plot of 400 by 300 pixels gives a radius of 150 about its centre.
    const int radius = std::min(r.width(), r.height()) / 2;
    angleLabelA.place(textMeasure(), radius, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    angleLabelB.place(textMeasure(), radius, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CGraphStaticFOrbit::setup()
{
    CGraphStatic::setup();
    // The buffer, its parameters and its sensors are dereferenced here without a test, so data
    // must be bound before setup runs.
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const OrdersParam* orderSetting = params.getOrders();
    // Index 0 belongs to the range only when the half order is switched on; otherwise the orders
    // start at 1.
    const int first = orderSetting && orderSetting->halfOrder ? 0 : 1;
    // Without an order setting the range ends at 10. The clamp keeps last from falling below
    // first, so a count of 0 without the half order gives 1 to 1, and keeps it below the buffer's
    // order count, because the cursor later indexes the order arrays.
    const int last = std::clamp<int>(
        orderSetting ? orderSetting->orderCount : 10, first, static_cast<int>(k6200::DataBufferOrders::orderCount) - 1);
    first_ = first;
    last_ = last;
    // The visible range and the full range start out equal, and the cursor from before is pulled
    // into them.
    view().fullStart() = view().start() = first;
    view().fullEnd() = view().end() = last;
    view().cursor() = std::clamp(view().cursor(), first, last);
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const uint8_t* channelA = params.getChannel1();
    const uint8_t* channelB = params.getChannel2();
    const ChannelSensors& sensors = *dataBuffer()->currentSensors;
    // The label takes radians, while probes_ below gets the sensor angles unconverted. Channel
    // numbers count from 0, so channel 0 is labelled A1; without a setting the labels are A1 and
    // B2.
    angleLabelA.set(textMeasure(), sensors.ac[0].angle * static_cast<float>(radiansPerDegree),
        L"A" + std::to_wstring((channelA ? *channelA : 0) + 1), scheme.channel(0),
        { scheme.channel(0), 1, PenStyle::Solid });
    angleLabelB.set(textMeasure(), sensors.ac[1].angle * static_cast<float>(radiansPerDegree),
        L"B" + std::to_wstring((channelB ? *channelB : 1) + 1), scheme.channel(1),
        { scheme.channel(1), 1, PenStyle::Solid });
    probes_.setAngles(sensors.ac[0].angle, sensors.ac[1].angle);
}

void CGraphStaticFOrbit::initAxes()
{
    CGraphStatic::initAxes();
    // Cleared after the base call, so this graph is always set up in its single-measurement form.
    trendShown_ = false;
    const k6200::GraphViewSettings& settings = viewSettings();
    // The cap keeps the cast within the modes 0 to 2; a stored value of 7 becomes 2.
    const auto mode = static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2));
    for (int p = 0; p < 2; ++p) {
        GraphAxis& y = amplitudePlots[p].yAxis;
        y.setRangeMode(mode);
        y.setUnitFactor(k6200::detectorFactor(0, settings.detector));
        y.setUserRange(0.0, settings.userScale);
        phasePlots[p].setPhaseAxis(GlobalSettings::live().phaseRange == 1);
    }
    amplitudeTitle_ = unitText_ + L" " + detectionText(&settings.detector);
    // Amplitudes run from 0 to the user scale, but an orbit swings to both sides of zero, so its
    // axes take the same scale with both signs.
    for (GraphAxis* axis : { &orbitPlot.xAxis, &orbitPlot.yAxis }) {
        axis->setRangeMode(mode);
        axis->setUserRange(-settings.userScale, settings.userScale);
    }
}

void CGraphStaticFOrbit::recompute()
{
    // The old points go before any early return, so a graph without usable data has an empty orbit
    // and not that of the previous result.
    orbitX_.clear();
    orbitY_.clear();
    const k6200::DataBufferOrders* buffer = orders();
    // Two channels are required because the amplitudes and phases of index 1 are read below.
    if (!hasData() || !buffer || buffer->channelCount() < 2) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        return;
    }
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
    const ResultHeader& header = *buffer->currentHeader;
    // The orbit is built from the full order range of the view, so the limits set in setup decide
    // which orders contribute to it.
    buildFilteredOrbit({ buffer->amplitudes[0].data(), buffer->phases[0].data() },
        { buffer->amplitudes[1].data(), buffer->phases[1].data() }, view().fullStart(), view().fullEnd(), header.speed,
        probes_, orbitX_, orbitY_);
    // The new orbit may have fewer points than the last one, so the index is brought back inside;
    // for an empty orbit it becomes 0.
    orbitCursor_ = std::clamp(orbitCursor_, 0, std::max(orbitPointCount() - 1, 0));
    if (!orbitX_.empty()) {
        const auto [xLow, xHigh] = std::minmax_element(orbitX_.begin(), orbitX_.end());
        const auto [yLow, yHigh] = std::minmax_element(orbitY_.begin(), orbitY_.end());
        // One range is taken over both coordinates and made symmetric, so X and Y share a scale
        // and zero lies in the middle. With X from -3 to 5 and Y from -8 to 2 the range is -8 to
        // 5, and if rounding leaves that as it is, both axes run from -8 to 8.
        ValueRange range { std::min(*xLow, *yLow), std::max(*xHigh, *yHigh) };
        niceRange(range);
        orbitMax_ = std::max(std::fabs(range.low), std::fabs(range.high));
        orbitPlot.xAxis.setDataRange(-orbitMax_, orbitMax_);
        orbitPlot.yAxis.setDataRange(-orbitMax_, orbitMax_);
    }
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The two DC values are turned into X and Y with the same probe angles as the orbit and handed
    // to the axes as offsets. The points themselves stay centred on zero.
    probes_.toXY(header.dc1, header.dc2, offsetX, offsetY);
    orbitPlot.xAxis.setUnitOffset(offsetX);
    orbitPlot.yAxis.setUnitOffset(offsetY);
}

void CGraphStaticFOrbit::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    rangeValid_ = true;
    view().cursor() = std::clamp(view().cursor(), view().start(), view().end());
    valueLabel_ = L"ord=" + orderText(view().cursor()) + L";";
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    // A buffer of another type ends here too, even with an empty notice, because drawOrders
    // dereferences orders() without a test.
    if (!notice.empty() || !orders()) {
        drawNotice(canvas, orbitPlot, notice, unitText_,
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    if (ordersView())
        drawOrders(canvas);
    else
        drawOrbit(canvas);
}

void CGraphStaticFOrbit::drawOrbit(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // recompute leaves the index at 0 for an empty orbit, so this is false exactly when there is
    // no point to read.
    const bool any = orbitCursor_ < orbitPointCount();
    // Kept in members because zooming, which happens between draws, uses them as its centre.
    cursorX_ = any ? orbitX_[static_cast<size_t>(orbitCursor_)] : 0.0;
    cursorY_ = any ? orbitY_[static_cast<size_t>(orbitCursor_)] : 0.0;
    drawAxesAndGrid(canvas, orbitPlot);
    orbitPlot.selectPlotClip(canvas);
    if (any) {
        const DrawPen pen { scheme[ColourScheme::Signal1], 1, PenStyle::Solid };
        orbitPlot.drawXYPolyline(canvas, pen, orbitX_.data(), orbitY_.data(), 0, orbitPointCount() - 1);
        if (showReadouts)
            orbitPlot.drawDot(
                canvas, cursorX_, cursorY_, 4, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, DrawBrush::none());
        // The dot marks the first point of the orbit, and the arrow shows which way the points run
        // from there.
        orbitPlot.drawDot(canvas, orbitX_[0], orbitY_[0], 3, pen, { pen.colour, false });
        orbitPlot.drawDirectionArrow(canvas, orbitX_.data(), orbitY_.data(), orbitPointCount(), -orbitMax_, orbitMax_,
            30, { pen.colour, 2, PenStyle::Solid });
    }
    // The clip is lifted before the angle labels, which are placed around the plot and could
    // otherwise be cut at its edge.
    orbitPlot.clearClip(canvas);
    angleLabelA.draw(canvas);
    angleLabelB.draw(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    orbitPlot.drawAxisUnits(canvas, {}, unitText_);
    // Built even when readouts are hidden, so readout_ follows the cursor in either case.
    // toDisplay converts the raw orbit values by the axis they belong to.
    readout_ = L"X=" + statusValueText(toDisplay(orbitPlot.xAxis, cursorX_)) + L";Y="
        + statusValueText(toDisplay(orbitPlot.yAxis, cursorY_));
    if (showReadouts) {
        canvas.setFont(GraphFont::Readout);
        orbitPlot.drawTextLineRight(canvas, readout_, 0);
    }
    drawStatusText(canvas, orbitPlot, 1);
}

void CGraphStaticFOrbit::drawOrders(Canvas& canvas)
{
    const k6200::DataBufferOrders& buffer = *orders();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const int cursor = view().cursor();
    for (int p = 0; p < 2; ++p) {
        SignalWindowProporcional& amplitude = amplitudePlots[p];
        // The axis reaches half an order past the outer orders, so orders 1 to 10 give 0.5 to
        // 10.5. A range that starts at index 0 begins at 0 instead, which keeps the axis from
        // going negative.
        const double low = view().fullStart() == 0 ? 0.0 : view().fullStart() - 0.5;
        amplitude.xAxis.setUserRange(low, view().fullEnd() + 0.5);
        // Both probes get the buffer's common maximum, so their bars can be compared by height
        // when the axes follow the data.
        amplitude.yAxis.setDataRange(0.0, buffer.maximum);
        drawOrderBars(canvas, amplitude, buffer.amplitudes[static_cast<size_t>(p)].data(), scheme.channel(p));
        amplitude.drawAxisUnits(canvas, {}, amplitudeTitle_);
        writeReadout(canvas, amplitude,
            valueReadout(
                amplitude.yAxis, L"A", buffer.amplitudes[static_cast<size_t>(p)][static_cast<size_t>(cursor)]));
        SignalWindowProporcional& phase = phasePlots[p];
        phase.xAxis.setUserRange(low, view().fullEnd() + 0.5);
        drawOrderBars(canvas, phase, buffer.phases[static_cast<size_t>(p)].data(), scheme.channel(p));
        phase.drawAxisUnits(canvas, {}, L"\u00b0");
        writeReadout(
            canvas, phase, phaseReadout(L"P", buffer.phases[static_cast<size_t>(p)][static_cast<size_t>(cursor)]));
    }
    drawStatusText(canvas, amplitudePlots[0], 1);
}
