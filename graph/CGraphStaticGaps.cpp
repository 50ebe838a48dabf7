/*
 * Shows two gaps and the position derived from them, either as one line of text or, when trend
 * data can be drawn, as a path or a pair of trends. draw tries the trend form first and falls back
 * to the text if drawTrend did not set hasTrendData_. drawTrend also stores the cursor values of
 * all four columns, which the zoom methods then use as centres. Zoom and shift go to the pair of
 * trends when one is shown and to the centre plot otherwise, with the time axis of the pair left
 * to the base class.
 */
#include "graph/CGraphStaticGaps.h"

#include <algorithm>

#include "core/buffer/DataBufferGaps.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "core/util/Polar.h"
#include "graph/model/CellGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/StaticTrend.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

CGraphStaticGaps::CGraphStaticGaps()
{
    for (SignalWindowProporcional* plot : { &trendA, &trendB, &trendX, &trendY }) {
        // The value axes of the trends may round their limits, but the time axes and the centre
        // plot keep theirs as set.
        plot->yAxis.setNiceRounding(true);
        plot->xAxis.setNiceRounding(false);
    }
    centrePlot.xAxis.setNiceRounding(false);
    centrePlot.yAxis.setNiceRounding(false);
}

int CGraphStaticGaps::gapsView() const
{
    const uint32_t v = dataBuffer() ? viewSettings().orbitView : 0;
    // The stored setting is unsigned, so one upper test is enough; a value of 5, for instance,
    // falls back to the path view 0.
    return v <= 2 ? static_cast<int>(v) : 0;
}

bool CGraphStaticGaps::canZoomInX() const
{
    // With a pair shown, X is the time axis and the base class answers. Without one, X is a
    // position and the centre plot answers.
    return pairShown() ? CGraphStatic::canZoomInX() : rangeValid_ && centrePlot.xAxis.isDrawable();
}

bool CGraphStaticGaps::canZoomOutX() const
{
    return pairShown() ? CGraphStatic::canZoomOutX() : rangeValid_ && centrePlot.xAxis.canZoomOut();
}

bool CGraphStaticGaps::canShiftLeft() const
{
    return pairShown() ? CGraphStatic::canShiftLeft() : rangeValid_ && centrePlot.xAxis.canShiftDown();
}

bool CGraphStaticGaps::canShiftRight() const
{
    return pairShown() ? CGraphStatic::canShiftRight() : rangeValid_ && centrePlot.xAxis.canShiftUp();
}

bool CGraphStaticGaps::canZoomInY() const
{
    if (!rangeValid_)
        return false;
    // One of the two trends being able to zoom is enough, since zoomInY acts on both.
    return pairShown() ? upper().yAxis.isDrawable() || lower().yAxis.isDrawable() : centrePlot.yAxis.isDrawable();
}

bool CGraphStaticGaps::canZoomOutY() const
{
    if (!rangeValid_)
        return false;
    return pairShown() ? upper().yAxis.canZoomOut() || lower().yAxis.canZoomOut() : centrePlot.yAxis.canZoomOut();
}

bool CGraphStaticGaps::canShiftUp() const
{
    if (!rangeValid_)
        return false;
    return pairShown() ? upper().yAxis.canShiftUp() || lower().yAxis.canShiftUp() : centrePlot.yAxis.canShiftUp();
}

bool CGraphStaticGaps::canShiftDown() const
{
    if (!rangeValid_)
        return false;
    return pairShown() ? upper().yAxis.canShiftDown() || lower().yAxis.canShiftDown() : centrePlot.yAxis.canShiftDown();
}

void CGraphStaticGaps::zoomInX()
{
    // The path has no time axis, so its zoom centres on the X position at the cursor instead.
    if (pairShown())
        CGraphStatic::zoomInX();
    else
        centrePlot.xAxis.zoomInAt(cursor_[X].exact);
}

void CGraphStaticGaps::zoomOutX()
{
    if (pairShown())
        CGraphStatic::zoomOutX();
    else
        centrePlot.xAxis.zoomOutAt(cursor_[X].exact);
}

void CGraphStaticGaps::shiftLeft(int repeats)
{
    if (pairShown())
        CGraphStatic::shiftLeft(repeats);
    else
        centrePlot.xAxis.shiftDown();
}

void CGraphStaticGaps::shiftRight(int repeats)
{
    if (pairShown())
        CGraphStatic::shiftRight(repeats);
    else
        centrePlot.xAxis.shiftUp();
}

void CGraphStaticGaps::zoomInY()
{
    if (!pairShown()) {
        centrePlot.yAxis.zoomInAt(cursor_[Y].exact);
        return;
    }
    // The columns must follow the same choice as upper() and lower(). In view 2 these are trendX
    // and trendY, zoomed about the X and Y values; in view 1 they are trendA and trendB with A and
    // B.
    const bool xy = gapsView() == 2;
    upper().yAxis.zoomInAt(cursor_[xy ? X : A].exact);
    lower().yAxis.zoomInAt(cursor_[xy ? Y : B].exact);
}

void CGraphStaticGaps::zoomOutY()
{
    if (!pairShown()) {
        centrePlot.yAxis.zoomOutAt(cursor_[Y].exact);
        return;
    }
    const bool xy = gapsView() == 2;
    upper().yAxis.zoomOutAt(cursor_[xy ? X : A].exact);
    lower().yAxis.zoomOutAt(cursor_[xy ? Y : B].exact);
}

void CGraphStaticGaps::shiftUp(int)
{
    if (!pairShown()) {
        centrePlot.yAxis.shiftUp();
        return;
    }
    upper().yAxis.shiftUp();
    lower().yAxis.shiftUp();
}

void CGraphStaticGaps::shiftDown(int)
{
    if (!pairShown()) {
        centrePlot.yAxis.shiftDown();
        return;
    }
    upper().yAxis.shiftDown();
    lower().yAxis.shiftDown();
}

void CGraphStaticGaps::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    const TextMeasure& m = textMeasure();
    centrePlot.layout(m, { left, top, right, bottom }, 1, true);
    // The pair of trends ends at plotBottom_, while the centre plot above uses the full height
    // down to bottom.
    CellGrid grid(left, top, right, plotBottom_);
    grid.split(2, 1, 1, 1);
    // Trends A and X share the upper cell, B and Y the lower one. That works because a view shows
    // one pair at a time.
    trendA.SignalWindowDynamic::layout(m, grid.cellRect(0, 0), 1, true);
    trendX.SignalWindowDynamic::layout(m, grid.cellRect(0, 0), 1, true);
    trendB.SignalWindowDynamic::layout(m, grid.cellRect(1, 0), 1, true);
    trendY.SignalWindowDynamic::layout(m, grid.cellRect(1, 0), 1, true);
    const PixelRect& r = centrePlot.plotRect;
    // Half the shorter side gives the largest circle inside the plot, so centrePlot must be laid
    // out before the labels are placed.
    const int radius = std::min(r.width(), r.height()) / 2;
    angleLabelA.place(m, radius, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    angleLabelB.place(m, radius, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CGraphStaticGaps::setup()
{
    CGraphStatic::setup();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // The buffer, its parameters and its sensors are dereferenced here without a test, so data
    // must be bound first.
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const uint8_t* channelA = params.getChannel1();
    const uint8_t* channelB = params.getChannel2();
    const ChannelSensors& sensors = *dataBuffer()->currentSensors;
    // The angles come from the DC sensors, as gaps are DC values. Channel numbers count from 0,
    // and without a setting the labels read A1 and B2.
    angleLabelA.set(textMeasure(), sensors.dc[0].angle * static_cast<float>(radiansPerDegree),
        L"A" + std::to_wstring((channelA ? *channelA : 0) + 1), scheme.channel(0),
        { scheme.channel(0), 1, PenStyle::Solid });
    angleLabelB.set(textMeasure(), sensors.dc[1].angle * static_cast<float>(radiansPerDegree),
        L"B" + std::to_wstring((channelB ? *channelB : 1) + 1), scheme.channel(1),
        { scheme.channel(1), 1, PenStyle::Solid });
}

void CGraphStaticGaps::initAxes()
{
    CGraphStatic::initAxes();
    // Read after the base call, so the height matches the form that initAxes has settled on.
    heightClass_ = trendShown_ ? 2 : 0;
    const k6200::GraphViewSettings& settings = viewSettings();
    // Only a scale mode of 2 takes the user range; modes 0 and 1 both follow the data.
    const AxisRangeMode mode = settings.scaleMode == 2 ? AxisRangeMode::User : AxisRangeMode::Data;
    for (GraphAxis* axis :
        { &trendA.yAxis, &trendB.yAxis, &trendX.yAxis, &trendY.yAxis, &centrePlot.xAxis, &centrePlot.yAxis }) {
        axis->setRangeMode(mode);
        // Gaps and positions can lie on either side of zero, so the user scale is applied with
        // both signs.
        axis->setUserRange(-settings.userScale, settings.userScale);
    }
}

void CGraphStaticGaps::recompute()
{
    // There are no values to prepare here, since draw reads them from the buffer or the trend.
    // Without data the texts are cleared so that none of an earlier result remain.
    if (!hasData()) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        return;
    }
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
}

std::wstring CGraphStaticGaps::valueText() const
{
    const auto* gaps = dynamic_cast<const k6200::DataBufferGaps*>(dataBuffer());
    if (!gaps)
        return {};
    const uint32_t status = gaps->currentHeader->status;
    const bool overA = hasOverload1(status);
    const bool overB = hasOverload2(status);
    // An overloaded value is printed as a dash but keeps its unit.
    const auto value
        = [&](double v, bool over) { return (over ? std::wstring(L"-") : graphValueText(v)) + L" " + unitText_; };
    // X and Y each depend on both gaps, so an overload of either probe blanks both. If B alone is
    // overloaded, A still shows its number while B, X and Y show dashes.
    return L"A: " + value(gaps->a, overA) + L"; B: " + value(gaps->b, overB) + L"; X: " + value(gaps->x, overA || overB)
        + L"; Y: " + value(gaps->y, overA || overB);
}

void CGraphStaticGaps::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    // The order of the tests matters: trend() is dereferenced only after the time range could be
    // computed. Four columns are needed because drawTrend reads A, B, X and Y as columns 0 to 3.
    if (trendShown_ && computeTimeRange() && trend()->columnCount() >= 4)
        drawTrend(canvas);
    // drawTrend can return before it sets the flag, when its index range is empty, and the single
    // form is drawn then as well.
    if (!hasTrendData_)
        drawSingle(canvas);
}

void CGraphStaticGaps::drawSingle(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    if (!notice.empty()) {
        drawNotice(canvas, centrePlot, notice, unitText_,
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    centrePlot.drawValueDisplay(canvas, valueText(), L"", L"", L"", scheme[ColourScheme::TextNotSelected], 0);
    drawStatusText(canvas, centrePlot, 1);
}

void CGraphStaticGaps::drawTrend(Canvas& canvas)
{
    if (lastIndex_ < firstIndex_)
        return;
    hasTrendData_ = true;
    const TrendBuffer& t = *trend();
    // All four columns are read whatever the view, so the zoom methods find values for A, B, X and
    // Y alike.
    for (uint32_t c = 0; c < 4; ++c)
        cursor_[c] = cursorValues(t.column(c));
    // The order must match the Column enum, because the same index picks the plot, the trend
    // column and the cursor value.
    SignalWindowProporcional* trends[4] = { &trendA, &trendB, &trendX, &trendY };
    for (uint32_t c = 0; c < 4; ++c) {
        setTimeAxis(*trends[c]);
        setTrendDeviationRange(
            trends[c]->yAxis, t.column(c), lastIndex_, t.columnMinimum(c), t.columnMaximum(c), false, 0.0, yRangeMax());
    }
    // The centre plot takes its range from the X and Y columns together, unlike the trends above,
    // which are ranged one by one.
    setTrendPolarDeviationRange(centrePlot, t.column(X), t.column(Y), lastIndex_, t.columnMinimum(X),
        t.columnMaximum(X), t.columnMinimum(Y), t.columnMaximum(Y), yRangeMax());
    // On the first draw after binding, the cursor's position is brought into view. Later draws
    // leave the axes alone, so a range the user has moved to is not pulled back.
    if (firstTrendDrawSinceBound()) {
        centrePlot.xAxis.EnsureVisible(cursor_[X].shown);
        centrePlot.yAxis.EnsureVisible(cursor_[Y].shown);
    }
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const int v = gapsView();
    // In the path view X is plotted against Y, so there is no time range to write and the method
    // ends here. The marker uses the shown cursor values, while the readout prints the exact ones.
    if (v == 0) {
        drawPathPlot(canvas, centrePlot, t.column(X), t.column(Y),
            { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, cursor_[X].shown, cursor_[Y].shown);
        angleLabelA.draw(canvas);
        angleLabelB.draw(canvas);
        canvas.setFont(GraphFont::Axis);
        canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
        centrePlot.drawAxisUnits(canvas, {}, unitText_);
        writeReadout(canvas, centrePlot,
            valueReadout(centrePlot.xAxis, L"X", cursor_[X].exact) + L";"
                + valueReadout(centrePlot.yAxis, L"Y", cursor_[Y].exact));
        drawStatusText(canvas, centrePlot, 1);
        return;
    }
    // The view can only be 1 or 2 from here on, so this one flag settles columns, colours and
    // letters.
    const bool xy = v == 2;
    const Column first = xy ? X : A;
    const Column second = xy ? Y : B;
    // A and B each belong to a probe and take its channel colour. X and Y are derived from both
    // probes, so they share the neutral signal colour.
    const uint32_t colourFirst = xy ? scheme[ColourScheme::Signal1] : scheme.channel(0);
    const uint32_t colourSecond = xy ? scheme[ColourScheme::Signal1] : scheme.channel(1);
    // The alarm limits are of the gaps, not of the shaft's position.
    const auto plotColumn = [&](SignalWindowDynamic& plot, Column column, uint32_t colour) {
        const DrawPen pen { colour, 1, PenStyle::Solid };
        if (xy)
            drawTrendPlot(canvas, plot, t.column(column), pen, unitText_, cursor_[column].shown);
        else
            drawLimitTrendPlot(canvas, plot, t.column(column), pen, unitText_, cursor_[column].shown);
    };
    plotColumn(upper(), first, colourFirst);
    plotColumn(lower(), second, colourSecond);
    writeReadout(canvas, upper(), valueReadout(upper().yAxis, xy ? L"X" : L"A", cursor_[first].exact));
    writeReadout(canvas, lower(), valueReadout(lower().yAxis, xy ? L"Y" : L"B", cursor_[second].exact));
    drawStatusText(canvas, upper(), 1);
    // Both trends cover the same time, so the range is written once, under the lower plot, and the
    // status once, in the upper one.
    drawTimeRange(canvas, lower());
}
