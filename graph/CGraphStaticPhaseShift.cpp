/*
 * Shows the phase shift, amplitude ratio B/A and coherence of two signals as a line of text, as
 * three plots over time or as a polar path. draw() tries the trend first through drawChart() and
 * falls back to the text when hasTrendData_ is not set. drawChart() stores the cursor values in
 * cursor_, and the zoom keys later use them as centres. polarView() decides both what is drawn and
 * which axes the keys act on, so the two always change together.
 */
#include "graph/CGraphStaticPhaseShift.h"

#include <algorithm>

#include "core/buffer/DataBufferPhaseShift.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/TrendBuffer.h"
#include "core/settings/GlobalSettings.h"
#include "graph/model/CellGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/StaticTrend.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

namespace {

// Shared by the text line and both readouts, so the phase has the same name in each view.
constexpr const wchar_t* phaseLabel = L"\u03a6B-\u03a6A";

} // namespace

CGraphStaticPhaseShift::CGraphStaticPhaseShift()
{
    for (SignalWindowProporcional* plot : { &ratioPlot, &phasePlot, &coherencePlot, &polarPlot })
        plot->xAxis.setNiceRounding(false);
    // The phase range comes from setPhaseAxis() in initAxes() and is not meant to be zoomed.
    phasePlot.yAxis.setZoomable(false);
    coherencePlot.yAxis.setSubMode(AxisLabelStyle::PlainUpToOne);
    coherencePlot.yAxis.setRangeMode(AxisRangeMode::User);
    coherencePlot.yAxis.setZoomable(false);
    // Coherence lies between 0 and 1. The fixed end at 1.2 leaves room above a curve that runs
    // along 1.
    coherencePlot.yAxis.setUserRange(0.0, 1.2);
    // The path may lie away from the origin, so the axes need not include zero.
    polarPlot.xAxis.setIncludeZero(false);
    polarPlot.yAxis.setIncludeZero(false);
}

bool CGraphStaticPhaseShift::polarView() const
{
    // The buffer is tested first so that the settings are not read without one. The can... tests
    // then go to the base class.
    return dataBuffer() && viewSettings().phaseShiftView == 1;
}

bool CGraphStaticPhaseShift::canZoomInX() const
{
    // In the polar view the X keys act on the real axis and need a path that has been drawn;
    // otherwise they move the time window. The next three tests split the same way.
    return polarView() ? hasTrendData_ && polarPlot.xAxis.isDrawable() : CGraphStatic::canZoomInX();
}

bool CGraphStaticPhaseShift::canZoomOutX() const
{
    return polarView() ? hasTrendData_ && polarPlot.xAxis.canZoomOut() : CGraphStatic::canZoomOutX();
}

bool CGraphStaticPhaseShift::canShiftLeft() const
{
    return polarView() ? hasTrendData_ && polarPlot.xAxis.canShiftDown() : CGraphStatic::canShiftLeft();
}

bool CGraphStaticPhaseShift::canShiftRight() const
{
    return polarView() ? hasTrendData_ && polarPlot.xAxis.canShiftUp() : CGraphStatic::canShiftRight();
}

bool CGraphStaticPhaseShift::canZoomInY() const
{
    return hasTrendData_ && valueAxis().isDrawable();
}

bool CGraphStaticPhaseShift::canZoomOutY() const
{
    return hasTrendData_ && valueAxis().canZoomOut();
}

bool CGraphStaticPhaseShift::canShiftUp() const
{
    return hasTrendData_ && valueAxis().canShiftUp();
}

bool CGraphStaticPhaseShift::canShiftDown() const
{
    return hasTrendData_ && valueAxis().canShiftDown();
}

void CGraphStaticPhaseShift::zoomInX()
{
    if (polarView())
        polarPlot.xAxis.zoomInAt(cursor_[Real].shown);
    else
        CGraphStatic::zoomInX();
}

void CGraphStaticPhaseShift::zoomOutX()
{
    if (polarView())
        polarPlot.xAxis.zoomOutAt(cursor_[Real].shown);
    else
        CGraphStatic::zoomOutX();
}

void CGraphStaticPhaseShift::shiftLeft(int repeats)
{
    // The polar axis moves one step per call; the repeat count matters only for the time window.
    if (polarView())
        polarPlot.xAxis.shiftDown();
    else
        CGraphStatic::shiftLeft(repeats);
}

void CGraphStaticPhaseShift::shiftRight(int repeats)
{
    if (polarView())
        polarPlot.xAxis.shiftUp();
    else
        CGraphStatic::shiftRight(repeats);
}

void CGraphStaticPhaseShift::zoomInY()
{
    // The centre must be in the quantity of the axis being zoomed: the imaginary part in the polar
    // view, the ratio in the time view.
    valueAxis().zoomInAt(cursor_[polarView() ? Imaginary : Ratio].shown);
}

void CGraphStaticPhaseShift::zoomOutY()
{
    valueAxis().zoomOutAt(cursor_[polarView() ? Imaginary : Ratio].shown);
}

void CGraphStaticPhaseShift::shiftUp(int)
{
    valueAxis().shiftUp();
}

void CGraphStaticPhaseShift::shiftDown(int)
{
    valueAxis().shiftDown();
}

void CGraphStaticPhaseShift::initAxes()
{
    CGraphStatic::initAxes();
    // Ratio and coherence have no unit, so the text set by the base class must not appear.
    unitText_.clear();
    heightClass_ = trendShown_ ? (polarView() ? 2 : 3) : 0;
    // Only mode 2 selects the user scale; every other stored number follows the data.
    const AxisRangeMode mode = viewSettings().scaleMode == 2 ? AxisRangeMode::User : AxisRangeMode::Data;
    for (GraphAxis* axis : { &ratioPlot.yAxis, &polarPlot.xAxis, &polarPlot.yAxis })
        axis->setRangeMode(mode);
    phasePlot.setPhaseAxis(GlobalSettings::live().phaseRange == 1);
}

std::wstring CGraphStaticPhaseShift::valueText() const
{
    const auto* buffer = dynamic_cast<const k6200::DataBufferPhaseShift*>(dataBuffer());
    if (!buffer)
        return {};
    // The ratio is written without a unit factor, directly from the buffer.
    return std::wstring(phaseLabel) + L": " + phaseText(buffer->phase) + L"\u00b0; B/A: "
        + graphValueText(buffer->ratio) + L"; coh: " + fixed3Text(buffer->coherence);
}

void CGraphStaticPhaseShift::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    // The polar plot takes the whole area, also as the surface for notices and the text line. The
    // other three share the rows above plotBottom_, phase on top.
    polarPlot.layout(textMeasure(), { left, top, right, bottom }, 1, true);
    CellGrid grid(left, top, right, plotBottom_);
    grid.split(3, 1, 1, 1);
    phasePlot.SignalWindowDynamic::layout(textMeasure(), grid.cellRect(0, 0), 1, true);
    ratioPlot.SignalWindowDynamic::layout(textMeasure(), grid.cellRect(1, 0), 1, true);
    coherencePlot.SignalWindowDynamic::layout(textMeasure(), grid.cellRect(2, 0), 1, true);
}

void CGraphStaticPhaseShift::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    // drawChart() reads one column for each series, so a trend with fewer columns is not drawn.
    if (trendShown_ && computeTimeRange() && trend()->columnCount() >= SeriesCount)
        drawChart(canvas);
    // drawChart() may return without drawing when the window holds no rows. The flag tells, and
    // the current value is then shown below.
    if (hasTrendData_)
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    if (!notice.empty()) {
        drawNotice(canvas, polarPlot, notice, L"",
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    polarPlot.drawValueDisplay(canvas, valueText(), L"", L"", L"", scheme[ColourScheme::TextNotSelected], 0);
    drawStatusText(canvas, polarPlot, 1);
}

void CGraphStaticPhaseShift::drawChart(Canvas& canvas)
{
    if (lastIndex_ < firstIndex_)
        return;
    hasTrendData_ = true;
    const TrendBuffer& t = *trend();
    // A series number is at once the trend column and the index in cursor_, so the enumeration has
    // to keep the order of the columns.
    for (int s = 0; s < SeriesCount; ++s)
        cursor_[static_cast<size_t>(s)] = cursorValues(t.column(static_cast<uint32_t>(s)));
    for (SignalWindowProporcional* plot : { &ratioPlot, &phasePlot, &coherencePlot })
        setTimeAxis(*plot);
    // Both views get their ranges at every draw. Phase and coherence are absent because their axes
    // are fixed.
    setTrendValueRange(
        ratioPlot.yAxis, t.columnMinimum(Ratio), t.columnMaximum(Ratio), false, 0.0, yRangeMode(), yRangeMax());
    setTrendPolarRange(polarPlot, t.columnMinimum(Real), t.columnMaximum(Real), t.columnMinimum(Imaginary),
        t.columnMaximum(Imaginary), yRangeMax());
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const DrawPen pen { scheme[ColourScheme::Signal1], 1, PenStyle::Solid };
    if (polarView()) {
        drawPathPlot(
            canvas, polarPlot, t.column(Real), t.column(Imaginary), pen, cursor_[Real].shown, cursor_[Imaginary].shown);
        // The cursor vector needs both parts; DBL_MAX marks a missing one. Clipping keeps the
        // vector inside the plot when the origin lies outside the zoomed range.
        if (showReadouts && cursor_[Real].shown < DBL_MAX && cursor_[Imaginary].shown < DBL_MAX) {
            polarPlot.selectPlotClip(canvas);
            polarPlot.drawVectorFromOrigin(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid },
                cursor_[Real].shown, cursor_[Imaginary].shown);
            polarPlot.clearClip(canvas);
        }
        // The ratio is formatted through the axis of ratioPlot, although that plot is not visible
        // in this view.
        writeReadout(canvas, polarPlot,
            L"Re=" + statusValueText(toDisplay(polarPlot.xAxis, cursor_[Real].exact)) + L";Im="
                + statusValueText(toDisplay(polarPlot.yAxis, cursor_[Imaginary].exact)) + L";"
                + phaseReadout(phaseLabel, cursor_[Phase].exact) + L";"
                + valueReadout(ratioPlot.yAxis, L"B/A", cursor_[Ratio].exact) + L";Coh="
                + fixed3Text(cursor_[Coherence].exact));
        drawStatusText(canvas, polarPlot, 1);
        return;
    }
    drawTrendPlot(canvas, ratioPlot, t.column(Ratio), pen, L"", cursor_[Ratio].shown);
    drawTrendPlot(canvas, phasePlot, t.column(Phase), pen, L"\u00b0", cursor_[Phase].shown);
    drawTrendPlot(canvas, coherencePlot, t.column(Coherence), pen, L"", cursor_[Coherence].shown);
    writeReadout(canvas, ratioPlot, valueReadout(ratioPlot.yAxis, L"B/A", cursor_[Ratio].exact));
    writeReadout(canvas, phasePlot, phaseReadout(phaseLabel, cursor_[Phase].exact));
    writeReadout(canvas, coherencePlot, valueReadout(coherencePlot.yAxis, L"Coh", cursor_[Coherence].exact));
    // The status goes to phasePlot because it is the uppermost of the three.
    drawStatusText(canvas, phasePlot, 1);
}
