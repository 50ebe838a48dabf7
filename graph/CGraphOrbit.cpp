/*
 * Shows a pair of signals either as two stacked time plots or plotted against each other as an
 * orbit, as the view setting says. The zoom, shift and draw methods ask orbitView() which axes
 * they work on; for the time plots, horizontal moves go to the base class. recompute sets the data
 * ranges, the probe angles and the gap offsets, and marks the cached totals as not computed.
 * drawSignal fills those totals when it first needs them, so new data has to pass through
 * recompute before it is drawn.
 */
#include "graph/CGraphOrbit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/buffer/DataBufferOrbit.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/AxisRanges.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

CGraphOrbit::CGraphOrbit()
{
    heightClass_ = 2;
    xUnitText_ = L"s";
    // recompute rounds one range itself and gives it to these axes, so they must not round it
    // again each in its own way.
    for (GraphAxis* axis : { &signalTop.yAxis, &signalBottom.yAxis, &orbitPlot.xAxis, &orbitPlot.yAxis })
        axis->setNiceRounding(false);
    orbitPlot.xAxis.setRangeMode(AxisRangeMode::Data);
}

// The cast to a reference throws on a buffer of another type, and the buffer must not be null.
// Call this just when an orbit buffer is present.
k6200::DataBufferOrbit& CGraphOrbit::orbit() const
{
    return dynamic_cast<k6200::DataBufferOrbit&>(*dataBuffer());
}

CGraphOrbit::View CGraphOrbit::orbitView() const
{
    const uint32_t view = viewSettings().orbitView;
    // A stored value other than 1 or 2 falls back to the orbit view.
    return view == 1 || view == 2 ? static_cast<View>(view) : OrbitView;
}

// which is 0 for the upper and 1 for the lower plot. Just the A/B view uses the channel data a and
// b; the other views take x and y.
const double* CGraphOrbit::cursorCurve(int which) const
{
    k6200::DataBufferOrbit& o = orbit();
    if (orbitView() == SignalsAB)
        return which == 0 ? o.a.data() : o.b.data();
    return which == 0 ? o.x.data() : o.y.data();
}

double CGraphOrbit::valueAtCursor(const double* values) const
{
    const int cursor = view().cursor();
    // DBL_MAX stands for no value, when the curve is null or the cursor lies outside the points.
    // The zoom methods pass it on as the centre.
    return values && cursor >= 0 && cursor < pointCount_ ? values[cursor] : DBL_MAX;
}

bool CGraphOrbit::canZoomInX() const
{
    if (!hasData())
        return false;
    // In the orbit view the x axis carries an amplitude, not time, so the axis itself knows its
    // limits. The time plots use the base class's window over the samples.
    return orbitView() == OrbitView ? orbitPlot.xAxis.isDrawable() : CGraphDynamicTimeOrbit::canZoomInX();
}

bool CGraphOrbit::canZoomOutX() const
{
    if (!hasData())
        return false;
    return orbitView() == OrbitView ? orbitPlot.xAxis.canZoomOut() : CGraphDynamicTimeOrbit::canZoomOutX();
}

bool CGraphOrbit::canShiftLeft() const
{
    if (!hasData())
        return false;
    return orbitView() == OrbitView ? orbitPlot.xAxis.canShiftDown() : CGraphDynamicTimeOrbit::canShiftLeft();
}

bool CGraphOrbit::canShiftRight() const
{
    if (!hasData())
        return false;
    return orbitView() == OrbitView ? orbitPlot.xAxis.canShiftUp() : CGraphDynamicTimeOrbit::canShiftRight();
}

// signalTop answers for both time plots here and in the three tests below, since both get the same
// data range and each zoom or shift is applied to both.
bool CGraphOrbit::canZoomInY() const
{
    return hasData() && (orbitView() == OrbitView ? orbitPlot.yAxis : signalTop.yAxis).isDrawable();
}

bool CGraphOrbit::canZoomOutY() const
{
    return hasData() && (orbitView() == OrbitView ? orbitPlot.yAxis : signalTop.yAxis).canZoomOut();
}

bool CGraphOrbit::canShiftUp() const
{
    return hasData() && (orbitView() == OrbitView ? orbitPlot.yAxis : signalTop.yAxis).canShiftUp();
}

bool CGraphOrbit::canShiftDown() const
{
    return hasData() && (orbitView() == OrbitView ? orbitPlot.yAxis : signalTop.yAxis).canShiftDown();
}

void CGraphOrbit::zoomInX()
{
    // The orbit zooms around the x value of the cursor's sample.
    if (orbitView() == OrbitView)
        orbitPlot.xAxis.zoomInAt(valueAtCursor(orbit().x.data()));
    else
        CGraphDynamicTimeOrbit::zoomInX();
}

void CGraphOrbit::zoomOutX()
{
    if (orbitView() == OrbitView)
        orbitPlot.xAxis.zoomOutAt(valueAtCursor(orbit().x.data()));
    else
        CGraphDynamicTimeOrbit::zoomOutX();
}

void CGraphOrbit::shiftLeft(int repeats)
{
    // Left means towards lower values on the orbit's x axis, hence shiftDown. One call moves one
    // step there; repeats counts just for the time plots.
    if (orbitView() == OrbitView)
        orbitPlot.xAxis.shiftDown();
    else
        CGraphDynamicTimeOrbit::shiftLeft(repeats);
}

void CGraphOrbit::shiftRight(int repeats)
{
    if (orbitView() == OrbitView)
        orbitPlot.xAxis.shiftUp();
    else
        CGraphDynamicTimeOrbit::shiftRight(repeats);
}

void CGraphOrbit::zoomInY()
{
    if (orbitView() == OrbitView) {
        orbitPlot.yAxis.zoomInAt(valueAtCursor(orbit().y.data()));
        return;
    }
    // Each plot zooms around its own curve's value at the cursor, so the two y ranges can come to
    // differ.
    signalTop.yAxis.zoomInAt(valueAtCursor(cursorCurve(0)));
    signalBottom.yAxis.zoomInAt(valueAtCursor(cursorCurve(1)));
}

void CGraphOrbit::zoomOutY()
{
    if (orbitView() == OrbitView) {
        orbitPlot.yAxis.zoomOutAt(valueAtCursor(orbit().y.data()));
        return;
    }
    signalTop.yAxis.zoomOutAt(valueAtCursor(cursorCurve(0)));
    signalBottom.yAxis.zoomOutAt(valueAtCursor(cursorCurve(1)));
}

void CGraphOrbit::shiftUp(int)
{
    if (orbitView() == OrbitView) {
        orbitPlot.yAxis.shiftUp();
        return;
    }
    signalTop.yAxis.shiftUp();
    signalBottom.yAxis.shiftUp();
}

void CGraphOrbit::shiftDown(int)
{
    if (orbitView() == OrbitView) {
        orbitPlot.yAxis.shiftDown();
        return;
    }
    signalTop.yAxis.shiftDown();
    signalBottom.yAxis.shiftDown();
}

// The orbit plot is left out because its x axis does not show time. Its readout still takes the
// time from signalTop, so both time axes are set in each view.
void CGraphOrbit::setXAxisFromWindow()
{
    setTimeWindow(signalTop);
    setTimeWindow(signalBottom);
}

void CGraphOrbit::layout(int left, int right, int top, int bottom, int)
{
    // All three plots are laid out whatever the view, so switching views needs no new layout. The
    // orbit takes the whole area, the time plots a half each.
    orbitPlot.layout(textMeasure(), { left, top, right, bottom }, 1, true);
    const int middle = (top + bottom) / 2;
    signalTop.SignalWindowDynamic::layout(textMeasure(), { left, top, right, middle }, 1, true);
    signalBottom.SignalWindowDynamic::layout(textMeasure(), { left, middle, right, bottom }, 1, true);
    const PixelRect& r = orbitPlot.plotRect;
    // The probe labels sit on the largest circle that fits the plot: a plotRect of 400 by 300
    // gives radius 150 around its centre.
    const int radius = std::min(r.width(), r.height()) / 2;
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    probeLabelA.place(textMeasure(), radius, cx, cy);
    probeLabelB.place(textMeasure(), radius, cx, cy);
}

// Takes the angles again from the current sensors for each new result, while setup also sets the
// label texts and colours. probes_ works in degrees and the labels in radians, so 90 goes to one
// as 90 and to the other as about 1.571.
void CGraphOrbit::setProbeAngles()
{
    const ChannelSensors& sensors = *dataBuffer()->currentSensors;
    const float angleA = sensors.ac[0].angle;
    const float angleB = sensors.ac[1].angle;
    probes_.setAngles(angleA, angleB);
    constexpr float toRadians = static_cast<float>(std::numbers::pi / 180.0);
    probeLabelA.setAngle(textMeasure(), angleA * toRadians);
    probeLabelB.setAngle(textMeasure(), angleB * toRadians);
}

void CGraphOrbit::setup()
{
    const bool trigger = dataBuffer()->currentParams->isTriggerControlled();
    signalTop.xAxis.setRoundUserTop(trigger);
    signalBottom.xAxis.setRoundUserTop(trigger);
    CGraphDynamicTimeOrbit::setup();
    setTimeAxisUnit(signalTop);
    setTimeAxisUnit(signalBottom);
    unitText_ = unitText(dataBuffer()->getUnit(0));
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const uint8_t* channelA = params.getChannel1();
    const uint8_t* channelB = params.getChannel2();
    // Channel numbers count from 0 and default to 0 and 1 if the parameters have none. The labels
    // add one, so the defaults read A1 and B2.
    const int a = channelA ? *channelA : 0;
    const int b = channelB ? *channelB : 1;
    constexpr float toRadians = static_cast<float>(std::numbers::pi / 180.0);
    const ChannelSensors& sensors = *dataBuffer()->currentSensors;
    probeLabelA.set(textMeasure(), sensors.ac[0].angle * toRadians, L"A" + std::to_wstring(a + 1), scheme.channel(0),
        { scheme.channel(0), 1, PenStyle::Solid });
    probeLabelB.set(textMeasure(), sensors.ac[1].angle * toRadians, L"B" + std::to_wstring(b + 1), scheme.channel(1),
        { scheme.channel(1), 1, PenStyle::Solid });
    probes_.setAngles(sensors.ac[0].angle, sensors.ac[1].angle);
}

void CGraphOrbit::initAxes()
{
    const k6200::GraphViewSettings& settings = viewSettings();
    // Limits the stored setting to 2, so a larger value does not become an unlisted enumerator.
    const auto mode = static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2));
    for (GraphAxis* axis : { &signalTop.yAxis, &signalBottom.yAxis, &orbitPlot.xAxis, &orbitPlot.yAxis }) {
        axis->setRangeMode(mode);
        // The user range is symmetric around zero, so a userScale of 50 gives -50 to 50. Both
        // orbit axes get the same one, which keeps their scales alike.
        axis->setUserRange(-settings.userScale, settings.userScale);
    }
    setXAxisFromWindow();
}

void CGraphOrbit::recompute()
{
    // -DBL_MAX marks a total as not yet computed. The reset comes before the data test, so totals
    // of an old result do not outlive it.
    for (auto& curves : totals_)
        for (auto& pair : curves)
            pair[0] = pair[1] = -DBL_MAX;
    if (!hasData()) {
        pointCount_ = 0;
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        for (GraphAxis* axis : { &signalTop.yAxis, &signalBottom.yAxis, &orbitPlot.xAxis, &orbitPlot.yAxis })
            axis->resetDataExtent();
        return;
    }
    k6200::DataBufferOrbit& o = orbit();
    updateView(static_cast<int>(o.currentHeader->dataLength), 0.0);
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
    if (pointCount_ < 1)
        return;
    // Both time plots share one rounded range, so their amplitudes can be compared by eye.
    ValueRange range { o.minimum, o.maximum };
    niceRange(range);
    signalTop.yAxis.setDataRange(range.low, range.high);
    signalBottom.yAxis.setDataRange(range.low, range.high);
    placeTrigger({ &signalTop, &signalBottom });
    // The orbit needs the same symmetric range on both axes. With a rounded range of -3 to 2, half
    // is 3 and both run from -3 to 3.
    const double half = std::max(range.high, -range.low);
    orbitPlot.xAxis.setDataRange(-half, half);
    orbitPlot.yAxis.setDataRange(-half, half);
    // Must come before toXY, which turns the gaps of A and B into x and y by these angles.
    setProbeAngles();
    gapA_ = o.currentHeader->dc1;
    gapB_ = o.currentHeader->dc2;
    probes_.toXY(gapA_, gapB_, offsetX_, offsetY_);
    // All offsets go back to zero first, because the same two time plots serve both the A/B and
    // the X/Y view. Then just the axes of the current view get theirs, so a change of view needs
    // another recompute.
    for (GraphAxis* axis : { &signalTop.yAxis, &signalBottom.yAxis, &orbitPlot.xAxis, &orbitPlot.yAxis })
        axis->setUnitOffset(0.0);
    switch (orbitView()) {
    case SignalsAB:
        signalTop.yAxis.setUnitOffset(gapA_);
        signalBottom.yAxis.setUnitOffset(gapB_);
        break;
    case SignalsXY:
        signalTop.yAxis.setUnitOffset(offsetX_);
        signalBottom.yAxis.setUnitOffset(offsetY_);
        break;
    case OrbitView:
        orbitPlot.xAxis.setUnitOffset(offsetX_);
        orbitPlot.yAxis.setUnitOffset(offsetY_);
        break;
    }
}

void CGraphOrbit::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    readout_.clear();
    bottomReadout_.clear();
    // The point count is tested as well as the data, because drawOrbit reads sample 0 and clamps
    // the cursor to pointCount_ - 1.
    if (!hasData() || pointCount_ <= 0) {
        drawNotice(canvas, orbitPlot, noDataText(subtitle_), unitText_, scheme[ColourScheme::TextNotSelected]);
        return;
    }
    const ResultHeader& header = *dataBuffer()->currentHeader;
    const std::wstring notice
        = speedNoticeText(header.status, dataBuffer()->currentParams->isTriggerControlled(), header.speed);
    // A speed notice takes the place of the whole graph, and both readouts stay empty.
    if (!notice.empty()) {
        drawNotice(canvas, orbitPlot, notice, unitText_, scheme[ColourScheme::TextWarning]);
        return;
    }
    const View v = orbitView();
    if (v == OrbitView) {
        drawOrbit(canvas);
    } else {
        // The totals of A/B and of X/Y are cached apart, so one view does not show the figures of
        // the other.
        const int k = v == SignalsAB ? 0 : 1;
        const double offsetTop = v == SignalsAB ? gapA_ : offsetX_;
        const double offsetBottom = v == SignalsAB ? gapB_ : offsetY_;
        const uint32_t colourTop = v == SignalsAB ? scheme.channel(0) : scheme[ColourScheme::Signal1];
        const uint32_t colourBottom = v == SignalsAB ? scheme.channel(1) : scheme[ColourScheme::Signal1];
        drawSignal(canvas, signalTop, cursorCurve(0), offsetTop, totals_[k][0][0], totals_[k][0][1],
            { colourTop, 1, PenStyle::Solid }, v == SignalsAB ? L"A" : L"X", readout_);
        drawSignal(canvas, signalBottom, cursorCurve(1), offsetBottom, totals_[k][1][0], totals_[k][1][1],
            { colourBottom, 1, PenStyle::Solid }, v == SignalsAB ? L"B" : L"Y", bottomReadout_);
    }
    if (!statusText_.empty()) {
        canvas.setFont(GraphFont::Readout);
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        signalTop.drawTextLineRight(canvas, statusText_, 1);
    }
}

void CGraphOrbit::drawSignal(Canvas& canvas, SignalWindowProporcional& plot, const double* values, double offset,
    double& rms, double& peak, const DrawPen& pen, const wchar_t* name, std::wstring& readout)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // rms and peak are references into totals_, so the results are kept for later draws until the
    // mark is put back, as recompute does. Both are computed with the offset included and then
    // have it taken off.
    if (rms == -DBL_MAX) {
        rms = rmsInRange(values, first_, last_, pointCount_, offset) - offset;
        peak = peakInRange(values, first_, last_, pointCount_, offset) - offset;
    }
    // The grid needs both the global setting and cursor type 0.
    drawAxesAndGrid(canvas, plot, GlobalSettings::live().graphGrid && viewSettings().cursorType == 0);
    plot.selectPlotClip(canvas);
    plot.drawCurve(canvas, pen, values, view().start(), view().end());
    drawTriggerMarker(canvas, plot, view());
    k6200::DataBufferOrbit& o = orbit();
    // Flags are drawn just when there is one for each point; with a shorter array the marks would
    // read past its end.
    if (o.flags.size() >= static_cast<size_t>(pointCount_))
        plot.drawFlagMarks(
            canvas, { scheme[ColourScheme::Tacho], 1, PenStyle::Solid }, o.flags.data(), view().start(), view().end());
    drawSpeedPeriods(canvas, plot, view().cursor());
    // Filled before the showReadouts test, so the text is up to date even when it is not shown.
    readout = writeTimeReadout(canvas, plot, values, rms, peak, name, unitText_);
    plot.clearClip(canvas);
    if (!showReadouts)
        return;
    plot.drawAxisUnits(canvas, xUnitText_, unitText_);
    plot.drawReadoutAndStatus(canvas, readout, {}, unitText_, canvas.textColour(), canvas.textColour());
}

void CGraphOrbit::drawOrbit(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    k6200::DataBufferOrbit& o = orbit();
    drawAxesAndGrid(canvas, orbitPlot);
    orbitPlot.selectPlotClip(canvas);
    orbitPlot.drawXYPolyline(canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, o.x.data(), o.y.data(),
        view().start(), view().end());
    if (o.flags.size() >= static_cast<size_t>(pointCount_))
        orbitPlot.drawFlagTicks(canvas, { scheme[ColourScheme::Tacho], 2, PenStyle::Solid }, o.x.data(), o.y.data(),
            o.flags.data(), view().start(), view().end());
    // A local copy is clamped, so the view keeps its own cursor, while the indexing below stays
    // within the points.
    const int cursor = std::clamp(view().cursor(), 0, pointCount_ - 1);
    if (showReadouts)
        orbitPlot.drawDot(canvas, o.x[static_cast<size_t>(cursor)], o.y[static_cast<size_t>(cursor)], 4,
            { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, DrawBrush::none());
    // A filled dot at sample 0 shows where the path begins; the cursor's dot is larger and hollow.
    orbitPlot.drawDot(canvas, o.x[0], o.y[0], 3, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid },
        { scheme[ColourScheme::Signal1], false });
    // The y range serves for both directions, as recompute gives both orbit axes the same data
    // range.
    const ValueRange& range = orbitPlot.yAxis.dataRange();
    orbitPlot.drawDirectionArrow(canvas, o.x.data(), o.y.data(), pointCount_, range.low, range.high, 30,
        { scheme[ColourScheme::Signal1], 2, PenStyle::Solid });
    // Cleared before the probe labels, which are placed on a circle that reaches the edge of the
    // plot.
    orbitPlot.clearClip(canvas);
    probeLabelA.draw(canvas);
    probeLabelB.draw(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    orbitPlot.drawAxisUnits(canvas, unitText_, unitText_);
    // The time comes from signalTop's x axis, though that plot is not drawn in this view: it turns
    // the sample index into the displayed time. X and Y are read through the orbit's own axes,
    // which carry the gap offsets.
    readout_ = L"t=" + withUnit(statusValueText(toDisplay(signalTop.xAxis, cursor)), xUnitText_) + L";X="
        + withUnit(statusValueText(toDisplay(orbitPlot.xAxis, o.x[static_cast<size_t>(cursor)])), unitText_) + L";Y="
        + withUnit(statusValueText(toDisplay(orbitPlot.yAxis, o.y[static_cast<size_t>(cursor)])), unitText_);
    if (showReadouts) {
        orbitPlot.drawReadoutAndStatus(canvas, readout_, {}, unitText_, canvas.textColour(), canvas.textColour());
    }
}
