/*
 * Gives the graphs of single values their common parts: the time window, the choice of trend, the
 * plots over time and the read-outs. setup prepares the stored trend and the window, and draw
 * clears the state of the previous draw. A derived graph then calls computeTimeRange, which fills
 * the window, the seconds and the point indices, before setTimeAxis and the plot methods that use
 * them. In the trend view window_ belongs to the user's zooming and shifting; in the live view it
 * is overwritten from the live trend. DBL_MAX stands for a missing value throughout.
 */
#include "graph/CGraphStatic.h"

#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/GraphViewSettings.h"
#include "core/project/TreeNode.h"
#include "core/result/TrendBuffer.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/NoValue.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/LimitBand.h"
#include "graph/model/StaticTrend.h"
#include "core/util/FileTime.h"
#include "text/format/DateText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/GraphTexts.h"
#include "ui/model/ModuleTable.h"
#include "ui/resources/GuiResources.h"

namespace {

// The alarm limits of the buffer's measurement node, when its relay alarms are on and any limit is
// set. They are in the node's unit, as its trends are.
bool measurementLimits(const k6200::DataBuffer& buffer, AlarmLimitValues& limits)
{
    const k6200::TreeNode* node = buffer.getNode();
    if (node == nullptr || node->hasRelayAlarms == 0)
        return false;
    // limits is written before the test, so it can hold nothing but unset values when the result
    // is false. The caller reads it only after true.
    limits = node->relayAlarms.limits.limits;
    return !std::all_of(limits.begin(), limits.end(), isNoValue);
}

} // namespace

// Both modes are read once, here; the methods below test the flags and do not ask the instrument
// or the trend state again.
CGraphStatic::CGraphStatic()
    : runUpMode_(k6200::InstrumentState::instance().currentModule == ModuleRunup)
    , historyMode_(trendState().mode == 1)
{
    heightClass_ = 0;
    showResolution_ = false;
}

void CGraphStatic::restartLiveTrend(uint32_t keep, uint32_t capacity)
{
    CGraph::restartLiveTrend(keep, capacity);
    // The window ends are handed to getTrendWindow on every live draw, so those of the old trend
    // are cleared along with it.
    liveStart_ = {};
    liveEnd_ = {};
    startSeconds_ = 0.0;
    endSeconds_ = 0.0;
}

bool CGraphStatic::canZoomInX() const
{
    // Zooming stops at one second: a window of exactly that width cannot be narrowed. rangeValid_
    // keeps the commands off until a draw has found trend points.
    return rangeValid_ && historyMode_ && window_.width() > kFileTimeTicksPerSecond;
}

bool CGraphStatic::canZoomOutX() const
{
    const TrendState& state = trendState();
    // One end away from the axis is enough, so a window shifted against one edge can still be
    // widened.
    return rangeValid_ && historyMode_ && (window_.from != state.axisStart || window_.to != state.axisEnd);
}

bool CGraphStatic::canShiftLeft() const
{
    return rangeValid_ && historyMode_ && window_.from > trendState().axisStart;
}

bool CGraphStatic::canShiftRight() const
{
    return rangeValid_ && historyMode_ && window_.to < trendState().axisEnd;
}

void CGraphStatic::zoomInX()
{
    // Only window_ changes; the seconds and point indices follow in the next computeTimeRange. In
    // the live view that call replaces window_, so a zoom would not last, and canZoomInX refuses
    // it there.
    zoomInTrendWindow(trendState(), window_);
}

void CGraphStatic::zoomOutX()
{
    zoomOutTrendWindow(trendState(), window_);
}

void CGraphStatic::shiftLeft(int)
{
    shiftTrendWindowBack(trendState(), window_);
}

void CGraphStatic::shiftRight(int)
{
    shiftTrendWindowForward(trendState(), window_);
}

void CGraphStatic::setup()
{
    CGraph::setup();
    unitText_ = unitText(dataBuffer()->getUnit(0));
    if (!historyMode_)
        return;
    const TrendState& state = trendState();
    // A missing stored trend is built with the trend start as its origin, and the window opens on
    // the whole axis. With a trend already present the user's window is kept.
    if (!dataBuffer()->historyTrend) {
        dataBuffer()->rebuildHistory(fileTimeFromTicks(state.start));
        window_ = { state.axisStart, state.axisEnd };
    }
    if (window_.width() <= 0)
        window_ = { state.axisStart, state.axisEnd };
    // Comes last, since the window needs a width before it can be moved to the trend position.
    centreTrendWindow(state, window_);
}

void CGraphStatic::initAxes()
{
    // The live view shows a trend only in run-up with display set to 1; otherwise it shows the
    // value as text.
    trendShown_ = historyMode_ || (runUpMode_ && viewSettings().display == 1);
}

void CGraphStatic::layout(int, int, int, int bottom, int)
{
    // Keeps one line of axis text free at the bottom, where drawTimeRange writes. With a bottom of
    // 400 and a text height of 14 the line starts at 386.
    plotBottom_ = bottom - textMeasure().height(GraphFont::Axis);
}

void CGraphStatic::draw(Canvas&)
{
    // These are set again in the course of the draw. Without the clear, writeReadout would add to
    // the text of the previous draw, and the zoom commands would rely on an old range.
    rangeValid_ = false;
    timeAxisSet_ = false;
    hasTrendData_ = false;
    readout_.clear();
}

const TrendBuffer* CGraphStatic::trend() const
{
    // The buffer owns the trend and the pointer may be null. Fetch it anew for each use, because
    // setup can rebuild the stored trend.
    return historyMode_ ? dataBuffer()->historyTrend.get() : dataBuffer()->liveTrend.get();
}

double CGraphStatic::cursorSeconds() const
{
    const TrendBuffer* t = trend();
    // Measured from the trend's own origin, as its seconds() are, so the two can be compared
    // directly.
    return t ? static_cast<double>(trendState().position - fileTimeTicks(t->origin())) / kFileTimeTicksPerSecond : 0.0;
}

bool CGraphStatic::computeTimeRange()
{
    const TrendBuffer* t = trend();
    if (!t || t->rowCount() == 0)
        return false;
    const int n = static_cast<int>(t->rowCount());
    if (historyMode_) {
        clampTrendWindow(trendState(), window_);
        const int64_t origin = fileTimeTicks(t->origin());
        // The window is in ticks and the trend in seconds from its origin: a start 50,000,000
        // ticks of 100 ns after the origin becomes 5.0.
        startSeconds_ = static_cast<double>(window_.from - origin) / kFileTimeTicksPerSecond;
        endSeconds_ = static_cast<double>(window_.to - origin) / kFileTimeTicksPerSecond;
        trendIndexRange(t->seconds(), n, startSeconds_, endSeconds_, firstIndex_, lastIndex_);
    } else {
        dataBuffer()->getTrendWindow(liveStart_, liveEnd_, startSeconds_, endSeconds_, trendState().liveSpan);
        window_ = { fileTimeTicks(liveStart_), fileTimeTicks(liveEnd_) };
        // The live trend hands all its points to the plot, and the clip cuts those outside the
        // window.
        firstIndex_ = 0;
        lastIndex_ = n - 1;
    }
    // Set even when the window turns out empty and the result is false, so that zooming out
    // remains possible in that case.
    rangeValid_ = true;
    return window_.to > window_.from;
}

CGraphStatic::CursorPair CGraphStatic::cursorValues(const double* values) const
{
    const TrendBuffer* t = trend();
    if (!t || !values)
        return {};
    int32_t selected = -1;
    int32_t below = -1;
    int32_t above = -1;
    // Only the stored results have a selection; in the live view the three indices stay at -1.
    if (historyMode_)
        dataBuffer()->getSelectedResult(selected, below, above);
    const TrendCursorValues v = trendCursorValues(
        !historyMode_, selected, below, above, values, t->seconds(), static_cast<int>(t->rowCount()), cursorSeconds());
    return { v.exact, v.shown };
}

void CGraphStatic::setTimeAxis(SignalWindowDynamic& plot)
{
    timeAxisSet_ = true;
    // Uses the seconds of the last computeTimeRange, so that has to succeed earlier in the same
    // draw.
    plot.xAxis.setUserRange(startSeconds_, endSeconds_);
}

int CGraphStatic::yRangeMode() const
{
    return static_cast<int>(std::min<uint32_t>(viewSettings().scaleMode, 2));
}

double CGraphStatic::yRangeMax() const
{
    return viewSettings().userScale;
}

void CGraphStatic::drawTrendPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* values, const DrawPen& pen,
    std::wstring_view yTitle, double cursorY, const double* xs, double cursorX)
{
    drawTrendPlotWithLimits(canvas, plot, values, pen, yTitle, cursorY, xs, cursorX, false);
}

void CGraphStatic::drawLimitTrendPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* values,
    const DrawPen& pen, std::wstring_view yTitle, double cursorY)
{
    drawTrendPlotWithLimits(canvas, plot, values, pen, yTitle, cursorY, nullptr, DBL_MAX, true);
}

void CGraphStatic::drawTrendPlotWithLimits(Canvas& canvas, SignalWindowDynamic& plot, const double* values,
    const DrawPen& pen, std::wstring_view yTitle, double cursorY, const double* xs, double cursorX, bool withLimits)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // There must be a trend here: the pointer is not tested, so callers go on only after
    // computeTimeRange has returned true.
    const TrendBuffer& t = *trend();
    selectAxisStyle(canvas);
    if (xs)
        plot.drawXAxis(canvas, plot.plotRect);
    else if (trendState().relativeTime)
        plot.drawXAxisStyle4(canvas, plot.plotRect);
    else
        plot.drawXAxisStyle5(canvas, plot.plotRect, t.origin());
    plot.drawYAxis(canvas, plot.plotRect);
    AlarmLimitValues limits {};
    const bool withBand = withLimits && measurementLimits(*dataBuffer(), limits);
    const LimitColours colours = withBand ? LimitColours::from(scheme) : LimitColours {};
    // The band goes under the grid and the curve so as not to hide them; the limit lines further
    // down go over the curve.
    if (withBand)
        drawLimitBand(canvas, plot, limits, colours);
    drawGrid(canvas, plot, GlobalSettings::live().graphGrid);
    plot.selectPlotClip(canvas);
    plot.drawXYCurve(canvas, pen, { pen.colour, false }, xs ? xs : t.seconds(), values, firstIndex_, lastIndex_,
        viewSettings().graphLines == 1);
    if (withBand)
        drawLimitLines(canvas, plot, limits, GraphTexts.AlarmLimits, colours);
    if (historyMode_ && showReadouts) {
        const DrawPen cursor { scheme[ColourScheme::Cursor], 1, PenStyle::Solid };
        // With other x values the time cursor has no meaning and the caller's cursorX is used.
        // Each line is left out on its own when its value is DBL_MAX.
        const double x = xs ? cursorX : cursorSeconds();
        if (x < DBL_MAX)
            plot.drawCursorLine(canvas, cursor, x);
        if (cursorY < DBL_MAX)
            plot.drawLevelLine(canvas, cursor, cursorY);
    }
    plot.clearClip(canvas);
    if (!yTitle.empty())
        plot.drawAxisUnits(canvas, {}, yTitle);
}

void CGraphStatic::drawPathPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* xs, const double* ys,
    const DrawPen& pen, double cursorX, double cursorY)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawAxesAndGrid(canvas, plot);
    plot.selectPlotClip(canvas);
    plot.drawXYCurve(canvas, pen, { pen.colour, false }, xs, ys, firstIndex_, lastIndex_, false);
    // A cross needs both values, so one missing value leaves it out entirely, unlike the separate
    // lines of a trend plot.
    if (historyMode_ && showReadouts && cursorX < DBL_MAX && cursorY < DBL_MAX)
        plot.drawCursorCross(
            canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, cursorX, cursorY, false, false);
    plot.clearClip(canvas);
}

void CGraphStatic::drawOrderBars(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour) const
{
    drawAxesAndGrid(canvas, plot);
    plot.selectPlotClip(canvas);
    canvas.setPen({ colour, 1, PenStyle::Solid });
    canvas.setBrush({ colour, false });
    // The end of the view is included, so values must reach that index and also the cursor's.
    for (int i = view().start(); i <= view().end(); ++i) {
        if (values[i] >= DBL_MAX)
            continue;
        const double x = orderX(i);
        // Bars are half an order wide: index 3 covers 2.75 to 3.25. Index 0 sits at 0.5 and covers
        // 0.25 to 0.75, just touching index 1.
        plot.drawBarInRect(canvas, { plot.xPixel(x - 0.25), 0, plot.xPixel(x + 0.25), 0 }, values[i]);
    }
    const bool showValues = GlobalSettings::live().showCursorValues;
    const int cursor = view().cursor();
    if (showReadouts && values[cursor] < DBL_MAX)
        plot.drawCursorCross(canvas, plot.style.cursor, orderX(cursor), values[cursor], showValues, showValues);
    plot.clearClip(canvas);
}

std::wstring CGraphStatic::valueReadout(const GraphAxis& axis, std::wstring_view label, double value) const
{
    return std::wstring(label) + L"=" + statusValueText(toDisplay(axis, value));
}

std::wstring CGraphStatic::phaseReadout(std::wstring_view label, double value) const
{
    return std::wstring(label) + L"=" + phaseText(value);
}

void CGraphStatic::writeReadout(Canvas& canvas, const SignalWindow& plot, std::wstring_view text)
{
    const std::wstring line = valueLabel_ + std::wstring(text);
    // The collected text is kept even with read-outs hidden. With an empty label, "A=1" and then
    // "B=2" give "A=1;B=2", while each plot shows only its own part.
    if (!readout_.empty())
        readout_ += L";";
    readout_ += line;
    if (!showReadouts)
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Readout);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    plot.drawTextLineRight(canvas, line, 0);
}

std::wstring CGraphStatic::valueNotice(bool& warning) const
{
    warning = false;
    if (!hasData())
        return noDataText(subtitle_);
    // Set before the text is known, so it can be true with an empty notice; test the text first.
    warning = true;
    const ResultHeader& header = *dataBuffer()->currentHeader;
    return speedNoticeText(header.status, dataBuffer()->currentParams->isTriggerControlled(), header.speed);
}

void CGraphStatic::drawTimeRange(Canvas& canvas, const SignalWindow& plot) const
{
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(GuiResources::instance().scheme()[ColourScheme::TextNotSelected]);
    canvas.setTextBackground(false);
    canvas.text(plot.plotRect.left, plotBottom_, fileTimeText(fileTimeFromTicks(window_.from)), TextAlign::Left | TextAlign::Top);
    canvas.text(plot.plotRect.right, plotBottom_, fileTimeText(fileTimeFromTicks(window_.to)), TextAlign::Right | TextAlign::Top);
}

bool CGraphStatic::firstTrendDrawSinceBound()
{
    // The call itself marks the buffer as drawn, so a second call in the same draw returns false.
    // Call it once and keep the result.
    if (trendDrawnFor_ == dataBuffer())
        return false;
    trendDrawnFor_ = dataBuffer();
    return true;
}

void CGraphStatic::drawStatusText(Canvas& canvas, const SignalWindow& plot, int line)
{
    if (statusText_.empty())
        return;
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Readout);
    canvas.setTextColour(GuiResources::instance().scheme()[ColourScheme::TextWarning]);
    plot.drawTextLineRight(canvas, statusText_, line);
}
