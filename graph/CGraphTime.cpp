/*
 * Draws a time signal either as a curve over time or wound around a circle by shaft angle, as the
 * view settings choose. recompute() takes over a new result: it refreshes the texts and value
 * ranges and marks the total RMS and peak as unknown, and draw() works these out when it next has
 * data. recomputed_ tells the revolution view to rebuild its angles and is cleared at the end of
 * each draw. The Y keys act on the line plot alone and are off in the revolution view.
 */
#include "graph/CGraphTime.h"

#include <algorithm>

#include "core/buffer/DataBufferTime.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "graph/model/RevolutionAngles.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

CGraphTime::CGraphTime()
{
    heightClass_ = 1;
}

bool CGraphTime::revolutionView() const
{
    // Without a buffer the answer is false and the view settings are not read.
    return dataBuffer() && viewSettings().timeView == 1;
}

bool CGraphTime::canZoomInY() const
{
    return hasData() && !revolutionView() && linePlot.yAxis.isDrawable();
}

bool CGraphTime::canZoomOutY() const
{
    return hasData() && !revolutionView() && linePlot.yAxis.canZoomOut();
}

bool CGraphTime::canShiftUp() const
{
    return hasData() && !revolutionView() && linePlot.yAxis.canShiftUp();
}

bool CGraphTime::canShiftDown() const
{
    return hasData() && !revolutionView() && linePlot.yAxis.canShiftDown();
}

void CGraphTime::zoomInY()
{
    // The point count is tested first because std::clamp needs an upper bound no lower than the
    // lower one, which an empty signal would not give.
    if (revolutionView() || pointCount_ <= 0)
        return;
    // The zoom acts at the sample under the cursor. The cursor can lie beyond the data, so it is
    // clamped: 1100 with 1024 points reads sample 1023.
    linePlot.yAxis.zoomInAt(dataBuffer()->getMainArray()[std::clamp(view().cursor(), 0, pointCount_ - 1)]);
}

void CGraphTime::zoomOutY()
{
    if (revolutionView() || pointCount_ <= 0)
        return;
    linePlot.yAxis.zoomOutAt(dataBuffer()->getMainArray()[std::clamp(view().cursor(), 0, pointCount_ - 1)]);
}

void CGraphTime::shiftUp(int)
{
    if (!revolutionView())
        linePlot.yAxis.shiftUp();
}

void CGraphTime::shiftDown(int)
{
    if (!revolutionView())
        linePlot.yAxis.shiftDown();
}

void CGraphTime::setXAxisFromWindow()
{
    setTimeWindow(linePlot);
}

void CGraphTime::setup()
{
    // Set ahead of the base setup, so that whatever this does with the axis already finds the
    // flag.
    linePlot.xAxis.setRoundUserTop(dataBuffer()->currentParams->isTriggerControlled());
    CGraphDynamicTimeOrbit::setup();
    setTimeAxisUnit(linePlot);
    unitText_ = unitText(dataBuffer()->getUnit(0));
}

void CGraphTime::initAxes()
{
    recomputed_ = true;
    const k6200::GraphViewSettings& settings = viewSettings();
    const auto mode = static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2));
    // Both views get the same mode and the same range about zero, so the amplitude scale is set up
    // alike for either: a userScale of 5 gives -5 to 5.
    for (GraphAxis* axis : { &linePlot.yAxis, &revolutionPlot.yAxis }) {
        axis->setRangeMode(mode);
        axis->setUserRange(-settings.userScale, settings.userScale);
    }
    setXAxisFromWindow();
}

void CGraphTime::recompute()
{
    // -DBL_MAX means not yet computed. draw() compares with exactly this value, so both places
    // must use the same mark.
    totalRms_ = -DBL_MAX;
    totalPeak_ = -DBL_MAX;
    recomputed_ = true;
    // Without data the texts are emptied too, or those of the previous result would stay.
    if (!hasData()) {
        speedText_.clear();
        averagesText_.clear();
        statusText_.clear();
        resetAmplitudeExtent();
        return;
    }
    k6200::DataBuffer& buffer = *dataBuffer();
    // The view has to know the new data length before the point count is tested below.
    updateView(static_cast<int>(buffer.currentHeader->dataLength), 0.0);
    updateSpeedText();
    updateAveragesText();
    updateStatusText();
    if (pointCount_ <= 0)
        return;
    linePlot.yAxis.setDataRange(buffer.getMinimum(), buffer.getMaximum());
    revolutionPlot.yAxis.setDataRange(buffer.getMinimum(), buffer.getMaximum());
    placeTrigger({ &linePlot });
}

// Changes the line plot only, and lasts until initAxes() next applies the range from the view
// settings.
void CGraphTime::setAmplitudeRange(double low, double high)
{
    linePlot.yAxis.setRangeMode(AxisRangeMode::User);
    linePlot.yAxis.setUserRange(low, high);
}

void CGraphTime::layout(int left, int right, int top, int bottom, int)
{
    // The read-out has a line of its own above the curve: a curve that fills its value range would
    // run through it.
    const int readout = textMeasure().height(GraphFont::Readout);
    linePlot.SignalWindowDynamic::layout(textMeasure(), { left, top + readout, right, bottom }, 1, true);
    // The layout above started below the read-out line, so the text area is moved back up into the
    // space left free for it.
    linePlot.textRect.top = top;
    revolutionPlot.layout(textMeasure(), { left, top, right, bottom }, 1, true);
}

void CGraphTime::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    // A buffer must exist here, as it is dereferenced before hasData() is asked.
    const double* values = dataBuffer()->getMainArray();
    if (!hasData() || !values || pointCount_ <= 0) {
        readout_.clear();
        drawNotice(canvas, linePlot, noDataText(subtitle_), unitText_, scheme[ColourScheme::TextNotSelected]);
        recomputed_ = false;
        return;
    }
    // The totals cover all points, not just the visible section, so scrolling and zooming do not
    // change them and one pass per result is enough.
    if (totalRms_ == -DBL_MAX) {
        totalRms_ = rmsInRange(values, 0, pointCount_ - 1, pointCount_, 0.0);
        totalPeak_ = peakInRange(values, 0, pointCount_ - 1, pointCount_, 0.0);
    }
    const ResultHeader& header = *dataBuffer()->currentHeader;
    const std::wstring notice
        = speedNoticeText(header.status, dataBuffer()->currentParams->isTriggerControlled(), header.speed);
    // A speed notice takes the place of the curve in both views, and the read-out is emptied so
    // that it does not keep old values.
    if (!notice.empty()) {
        readout_.clear();
        drawNotice(canvas, linePlot, notice, unitText_, scheme[ColourScheme::TextWarning]);
    } else if (revolutionView()) {
        drawRevolutionView(canvas, values);
    } else {
        drawLineView(canvas, values);
    }
    recomputed_ = false;
}

void CGraphTime::drawCurveOnAxes(Canvas& canvas, const double* values)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // The grid needs both the global setting and cursor type 0.
    drawAxesAndGrid(canvas, linePlot, GlobalSettings::live().graphGrid && viewSettings().cursorType == 0);
    // The clip stays selected on return, so that the caller can add its markers inside the plot.
    // The caller must clear it.
    linePlot.selectPlotClip(canvas);
    linePlot.drawCurve(
        canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, values, view().start(), view().end());
}

void CGraphTime::drawLineView(Canvas& canvas, const double* values)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawCurveOnAxes(canvas, values);
    drawTriggerMarker(canvas, linePlot, view());
    drawSpeedPeriods(canvas, linePlot, view().cursor());
    drawBearingPeriods(canvas, linePlot, view().cursor());
    // Stored before the flag marks are drawn, because their upper end is worked out from this
    // text.
    readout_ = writeTimeReadout(canvas, linePlot, values, totalRms_, totalPeak_, L"Y", unitText_);
    const auto* time = dynamic_cast<k6200::DataBufferTime*>(dataBuffer());
    // The flags are read by sample index, so an array shorter than the signal is not used at all.
    if (time && time->flags.size() >= static_cast<size_t>(pointCount_)) {
        // Below the read-out and status lines at the plot's top, which they would run through.
        const int lines = linePlot.readoutLine(textMeasure(), GraphFont::Readout, readout_, unitText_)
            + (statusText_.empty() ? 1 : 2);
        // A copy is moved, so that the lower top applies to the flag marks alone. std::max keeps
        // them inside the plot: with a plot top of 40, text ending at 34 leaves 40, and text
        // ending at 58 gives 58.
        SignalWindowProporcional belowText = linePlot;
        belowText.plotRect.top
            = std::max(linePlot.plotRect.top, linePlot.textLinesBottom(textMeasure(), GraphFont::Readout, lines));
        belowText.drawFlagMarks(canvas, { scheme[ColourScheme::Tacho], 1, PenStyle::Solid }, time->flags.data(),
            view().start(), view().end());
    }
    // The read-out lies above the curve area, so the clip has to go before the texts are drawn.
    linePlot.clearClip(canvas);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    drawAxisUnits(canvas);
    drawReadoutAndStatus(canvas, linePlot, unitText_);
}

void CGraphTime::drawAxisUnits(Canvas& canvas) const
{
    linePlot.drawAxisUnits(canvas, xUnitText_, unitText_);
}

void CGraphTime::drawRevolutionView(Canvas& canvas, const double* values)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const auto* time = dynamic_cast<k6200::DataBufferTime*>(dataBuffer());
    // Null stands for unusable flags; the angles are then requested without them, and no ticks are
    // drawn.
    const uint8_t* tacho
        = time && time->flags.size() >= static_cast<size_t>(pointCount_) ? time->flags.data() : nullptr;
    // The angles are kept between draws, so moving the cursor does not rebuild them. The size test
    // catches a changed point count even when recomputed_ is false.
    if (recomputed_ || angles_.size() != static_cast<size_t>(pointCount_))
        revolutionAngles(angles_, tacho, pointCount_, dataBuffer()->currentHeader->speed, xResolution_);
    revolutionPlot.selectPlotClip(canvas);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    revolutionPlot.drawRings(canvas);
    revolutionPlot.drawPolarCurve(canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, values, angles_.data(),
        view().start(), view().end());
    if (tacho)
        revolutionPlot.drawPolarFlagTicks(canvas, { scheme[ColourScheme::Tacho], 2, PenStyle::Solid }, tacho,
            angles_.data(), view().start(), view().end());
    // One clamped index serves both the values and the angles, which have one entry per point.
    const int cursor = std::clamp(view().cursor(), 0, pointCount_ - 1);
    revolutionPlot.drawRadius(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, values[cursor],
        angles_[static_cast<size_t>(cursor)]);
    revolutionPlot.clearClip(canvas);
    const auto value = [&](double v) { return withUnit(statusValueText(toDisplay(revolutionPlot.yAxis, v)), unitText_); };
    // The cursor is a sample index, and the time axis of the line plot turns it into a time even
    // though that plot is not drawn in this view.
    readout_ = L"t=" + withUnit(statusValueText(toDisplay(linePlot.xAxis, cursor)), xUnitText_) + L";Y="
        + value(values[cursor]) + L";totRMS=" + value(totalRms_) + L";tot0P=" + value(totalPeak_);
    // Each value in this read-out already carries its unit, so no separate Y unit is passed.
    drawReadoutAndStatus(canvas, revolutionPlot, {});
}

void CGraphTime::drawReadoutAndStatus(Canvas& canvas, const SignalWindowDynamic& plot, std::wstring_view yUnit)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    plot.drawReadoutAndStatus(
        canvas, readout_, statusText_, yUnit, scheme[ColourScheme::TextNotSelected], scheme[ColourScheme::TextWarning]);
}
