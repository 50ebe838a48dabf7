/*
 * Shows a level and a shock factor as one text, or their trends in a plot each. draw() tries the
 * chart first, and drawChart() sets hasTrendData_ once it has points to draw; that flag suppresses
 * the text and enables the Y keys. drawChart() also stores the values at the cursor, which the
 * zoom methods later hand to the axes. initAxes() has to prepare the reference before drawing, as
 * both the text and the chart use it.
 */
#include "graph/CGraphStaticUltrasound.h"

#include <algorithm>

#include "core/buffer/DataBufferUltrasound.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ReferenceValue.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "core/util/Printf.h"
#include "graph/model/CellGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/StaticTrend.h"
#include "text/sections/UltrasoundTexts.h"
#include "ui/resources/GuiResources.h"

CGraphStaticUltrasound::CGraphStaticUltrasound()
{
    for (SignalWindowProporcional* plot : { &plotA, &plotB }) {
        plot->yAxis.setNiceRounding(true);
        plot->xAxis.setNiceRounding(false);
    }
}

bool CGraphStaticUltrasound::canZoomInY() const
{
    // One plot that can still act is enough, since the key drives both. hasTrendData_ keeps the
    // key off while the values stand as text.
    return hasTrendData_ && (plotA.yAxis.isDrawable() || plotB.yAxis.isDrawable());
}

bool CGraphStaticUltrasound::canZoomOutY() const
{
    return hasTrendData_ && (plotA.yAxis.canZoomOut() || plotB.yAxis.canZoomOut());
}

bool CGraphStaticUltrasound::canShiftUp() const
{
    return hasTrendData_ && (plotA.yAxis.canShiftUp() || plotB.yAxis.canShiftUp());
}

bool CGraphStaticUltrasound::canShiftDown() const
{
    return hasTrendData_ && (plotA.yAxis.canShiftDown() || plotB.yAxis.canShiftDown());
}

void CGraphStaticUltrasound::zoomInY()
{
    // Each axis zooms at its own cursor value, as the level and the shock factor have unrelated
    // scales.
    plotA.yAxis.zoomInAt(exactLevel_);
    plotB.yAxis.zoomInAt(exactShock_);
}

void CGraphStaticUltrasound::zoomOutY()
{
    plotA.yAxis.zoomOutAt(exactLevel_);
    plotB.yAxis.zoomOutAt(exactShock_);
}

void CGraphStaticUltrasound::shiftUp(int)
{
    plotA.yAxis.shiftUp();
    plotB.yAxis.shiftUp();
}

void CGraphStaticUltrasound::shiftDown(int)
{
    plotA.yAxis.shiftDown();
    plotB.yAxis.shiftDown();
}

void CGraphStaticUltrasound::setup()
{
    CGraphStatic::setup();
    unitText_ = L"dB";
}

void CGraphStaticUltrasound::initAxes()
{
    CGraphStatic::initAxes();
    // Two plots need more height than a line of text, so trendShown_ decides the height class.
    heightClass_ = trendShown_ ? 2 : 0;
    const k6200::GraphViewSettings& settings = viewSettings();
    // Just scale mode 2 selects the user range, which is symmetric about zero: a userScale of 60
    // gives -60 to 60. The shock factor stays on its data range.
    plotA.yAxis.setRangeMode(settings.scaleMode == 2 ? AxisRangeMode::User : AxisRangeMode::Data);
    plotA.yAxis.setUserRange(-settings.userScale, settings.userScale);
    plotB.yAxis.setRangeMode(AxisRangeMode::Data);
    // A missing reference and one of another type both give null here and count as no reference.
    // referenceLevel_ then keeps its old value, so it may be read only when hasReference_ is true.
    const auto* reference = dynamic_cast<const k6200::ReferenceValue*>(dataBuffer()->reference.get());
    hasReference_ = reference != nullptr;
    referenceCaption_.clear();
    if (reference) {
        referenceLevel_ = reference->value;
        referenceCaption_ = printfText(L"R: %.0f dB", referenceLevel_);
    }
}

std::wstring CGraphStaticUltrasound::valueText() const
{
    if (hasOverload(dataBuffer()->currentHeader->status))
        return L"- " + unitText_;
    const auto* buffer = dynamic_cast<const k6200::DataBufferUltrasound*>(dataBuffer());
    const double level = buffer ? toDisplay(plotA.yAxis, buffer->level) : DBL_MAX;
    const double shock = buffer ? toDisplay(plotB.yAxis, buffer->crest) : DBL_MAX;
    // %.*f with one decimal would round 9.95 up to "10.0": from there on no decimals.
    return printfText(L"%s: %.0f dB, %s: %.*f", UltrasoundTexts.Level.str(), level, UltrasoundTexts.ShockFactor.str(),
        shock < 9.95 ? 1 : 0, shock);
}

void CGraphStaticUltrasound::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    CellGrid grid(left, top, right, plotBottom_);
    grid.split(2, 1, 1, 1);
    // The qualified call runs the layout of SignalWindowDynamic even where the plot's class has
    // one of its own.
    plotA.SignalWindowDynamic::layout(textMeasure(), grid.cellRect(0, 0), 1, true);
    plotB.SignalWindowDynamic::layout(textMeasure(), grid.cellRect(1, 0), 1, true);
}

void CGraphStaticUltrasound::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    // The order of the tests matters: trend() is dereferenced last. drawChart() reads columns 0
    // and 1, hence the minimum of two.
    if (trendShown_ && computeTimeRange() && trend()->columnCount() >= 2)
        drawChart(canvas);
    if (hasTrendData_)
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // The text uses the area of both plots, from the top left of plotA to the bottom right of
    // plotB.
    SignalWindowStatic whole;
    whole.setRect(textMeasure(),
        { plotA.frameRect.left, plotA.frameRect.top, plotB.frameRect.right, plotB.frameRect.bottom }, 1, false);
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    if (!notice.empty()) {
        drawNotice(canvas, whole, notice, unitText_,
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    whole.drawValueDisplay(canvas, valueText(), referenceCaption_, L"", L"", scheme[ColourScheme::TextNotSelected], 0);
    drawStatusText(canvas, whole, 1);
}

void CGraphStaticUltrasound::drawChart(Canvas& canvas)
{
    // Leaving before hasTrendData_ is set lets draw() fall back to the text.
    if (lastIndex_ < firstIndex_)
        return;
    hasTrendData_ = true;
    const TrendBuffer& t = *trend();
    const CursorPair level = cursorValues(t.column(0));
    const CursorPair shock = cursorValues(t.column(1));
    // The exact value goes into the read-out and the zoom, the shown one to the curve drawing.
    exactLevel_ = level.exact;
    nearestLevel_ = level.shown;
    exactShock_ = shock.exact;
    nearestShock_ = shock.shown;
    setTimeAxis(plotA);
    setTimeAxis(plotB);
    setTrendValueRange(
        plotA.yAxis, t.columnMinimum(0), t.columnMaximum(0), hasReference_, referenceLevel_, yRangeMode(), yRangeMax());
    setTrendValueRange(plotB.yAxis, t.columnMinimum(1), t.columnMaximum(1), false, 0.0, 0, 0.0);
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawTrendPlot(
        canvas, plotA, t.column(0), { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, unitText_, nearestLevel_);
    if (hasReference_ && showReadouts) {
        plotA.selectPlotClip(canvas);
        plotA.drawLimitLine(canvas, { plotA.style.reference, 1, PenStyle::Solid }, referenceLevel_);
        plotA.clearClip(canvas);
    }
    writeReadout(canvas, plotA, valueReadout(plotA.yAxis, L"A", exactLevel_));
    drawTrendPlot(canvas, plotB, t.column(1), { scheme.channel(1), 1, PenStyle::Solid }, L"", nearestShock_);
    writeReadout(canvas, plotB, valueReadout(plotB.yAxis, L"B", exactShock_));
    drawStatusText(canvas, plotA, 1);
}
