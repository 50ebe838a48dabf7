/*
 * Fills a set of plots for each view and chooses among them by apsView(). setup() fixes which
 * orders exist, initAxes() then decides trendShown_, units and range modes, and draw() passes each
 * picture to drawTrend() or drawSingle(). Drawing also leaves state behind: rangeValid_,
 * ordersShown_ and the cursor values in values_. The key handlers and their can... tests read that
 * state, so they refer to the picture drawn last. The view cursor holds an order number, which
 * also picks the trend columns.
 */
#include "graph/CGraphStaticOrda.h"

#include <algorithm>
#include <cmath>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/units/UnitConversion.h"
#include "graph/model/CellGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/StaticTrend.h"
#include "text/format/FixedNumberText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

CGraphStaticOrda::CGraphStaticOrda()
{
    // The order axes get their ends anew at each draw, half an order beyond the last bar, so nice
    // rounding is switched off for them.
    for (SignalWindowProporcional* plot : { &orderAmplitudePlot, &orderPhasePlot }) {
        plot->xAxis.setSubMode(AxisLabelStyle::Orders);
        plot->xAxis.setNiceRounding(false);
    }
    // Phase axes have a fixed range, which initAxes() sets through setPhaseAxis(). They cannot be
    // zoomed, and for the same reason yAxes() never lists them.
    for (SignalWindowProporcional* plot : { &orderPhasePlot, &phaseTimePlot, &phaseSpeedPlot }) {
        plot->yAxis.setRangeMode(AxisRangeMode::User);
        plot->yAxis.setZoomable(false);
    }
    for (SignalWindowProporcional* plot : { &amplitudeTimePlot, &phaseTimePlot, &speedTimePlot })
        plot->xAxis.setNiceRounding(false);
    // A vector path may lie far from the origin, so the range need not reach back to zero.
    for (GraphAxis* axis : { &vectorPlot.xAxis, &vectorPlot.yAxis, &vectorTrendPlot.xAxis, &vectorTrendPlot.yAxis })
        axis->setIncludeZero(false);
}

int CGraphStaticOrda::apsView() const
{
    // The number is unsigned, so one upper test covers every stored value out of range: 5 stays
    // Trend3D, 6 becomes Single. A graph without a buffer also counts as Single, and its settings
    // are not read.
    const uint32_t v = dataBuffer() ? viewSettings().apsView : 0;
    return v <= Trend3D ? static_cast<int>(v) : Single;
}

std::vector<GraphAxis*> CGraphStaticOrda::yAxes()
{
    // While no trend is on screen the stored view does not count, and the keys act on the
    // amplitude axis of the order bars.
    switch (trendShown_ && rangeValid_ ? apsView() : Single) {
    case AmplitudePhaseTime:
        return { &amplitudeTimePlot.yAxis, &speedTimePlot.yAxis };
    case AmplitudePhaseSpeed:
        return { &amplitudeSpeedPlot.yAxis };
    case DeviationSpeed:
        return { &amplitudeSpeedPlot.yAxis, &deviationSpeedPlot.yAxis };
    case Polar:
        return { &vectorPlot.yAxis };
    case Trend3D:
        return { &vectorTrendPlot.yAxis };
    default:
        return { &orderAmplitudePlot.yAxis };
    }
}

std::vector<GraphAxis*> CGraphStaticOrda::xAxes()
{
    // The time view returns no axes because its X keys go to the time window of CGraphStatic.
    // Single returns none either, and since anyAxisCan() is false for an empty list, the X keys
    // are disabled there.
    switch (apsView()) {
    case AmplitudePhaseSpeed:
        return { &amplitudeSpeedPlot.xAxis, &phaseSpeedPlot.xAxis };
    case DeviationSpeed:
        return { &amplitudeSpeedPlot.xAxis, &deviationSpeedPlot.xAxis };
    case Polar:
        return { &vectorPlot.xAxis };
    case Trend3D:
        return { &vectorTrendPlot.xAxis };
    default:
        return {};
    }
}

std::vector<const GraphAxis*> CGraphStaticOrda::yAxes() const
{
    // The cast only lets the const version reuse the choice above. That function takes addresses
    // and changes nothing, and the result is handed out as pointers to const.
    const auto axes = const_cast<CGraphStaticOrda*>(this)->yAxes();
    return { axes.begin(), axes.end() };
}

std::vector<const GraphAxis*> CGraphStaticOrda::xAxes() const
{
    const auto axes = const_cast<CGraphStaticOrda*>(this)->xAxes();
    return { axes.begin(), axes.end() };
}

bool CGraphStaticOrda::canChangeViewRange() const
{
    // In the 3D view the X keys act on the real axis of the vector, so the time window needs its
    // own commands. They apply only in history mode with a valid range.
    return apsView() == Trend3D && trendTimeView();
}

bool CGraphStaticOrda::canMoveCursorRight() const
{
    // ordersShown_ is set while drawing, and only when the buffer holds orders. With a notice or
    // the plain amplitude and phase text on screen the cursor therefore stays where it is.
    return ordersShown_ && view().cursor() < view().fullEnd();
}

bool CGraphStaticOrda::canMoveCursorLeft() const
{
    return ordersShown_ && view().cursor() > view().fullStart();
}

bool CGraphStaticOrda::anyAxisCan(const std::vector<const GraphAxis*>& axes, bool (GraphAxis::*test)() const) const
{
    // rangeValid_ is tested first, so no axis is asked before a range has been drawn. One axis
    // that passes is enough, although the zoom or shift then goes to all axes in the list.
    return rangeValid_ && std::any_of(axes.begin(), axes.end(), [test](const GraphAxis* a) { return (a->*test)(); });
}

bool CGraphStaticOrda::canZoomInX() const
{
    // The time view asks the base class about the time window; the other views ask their own X
    // axes. The next three tests follow the same split, which zoomX() and shiftX() must match.
    return apsView() == AmplitudePhaseTime ? CGraphStatic::canZoomInX() : anyAxisCan(xAxes(), &GraphAxis::isDrawable);
}

bool CGraphStaticOrda::canZoomOutX() const
{
    return apsView() == AmplitudePhaseTime ? CGraphStatic::canZoomOutX() : anyAxisCan(xAxes(), &GraphAxis::canZoomOut);
}

bool CGraphStaticOrda::canShiftLeft() const
{
    return apsView() == AmplitudePhaseTime ? CGraphStatic::canShiftLeft() : anyAxisCan(xAxes(), &GraphAxis::canShiftDown);
}

bool CGraphStaticOrda::canShiftRight() const
{
    return apsView() == AmplitudePhaseTime ? CGraphStatic::canShiftRight() : anyAxisCan(xAxes(), &GraphAxis::canShiftUp);
}

bool CGraphStaticOrda::canZoomInY() const
{
    return anyAxisCan(yAxes(), &GraphAxis::isDrawable);
}

bool CGraphStaticOrda::canZoomOutY() const
{
    return anyAxisCan(yAxes(), &GraphAxis::canZoomOut);
}

bool CGraphStaticOrda::canShiftUp() const
{
    return anyAxisCan(yAxes(), &GraphAxis::canShiftUp);
}

bool CGraphStaticOrda::canShiftDown() const
{
    return anyAxisCan(yAxes(), &GraphAxis::canShiftDown);
}

bool CGraphStaticOrda::canZoomInViewRange() const
{
    // Zooming in ends at a window of one second. File time counts in steps of 100 ns, so a width
    // of 10,000,001 ticks can still be narrowed and 10,000,000 cannot. The other three view range
    // tests rely on the base class for their limits.
    return apsView() == Trend3D && trendTimeView() && window_.width() > kFileTimeTicksPerSecond;
}

bool CGraphStaticOrda::canZoomOutViewRange() const
{
    return apsView() == Trend3D && CGraphStatic::canZoomOutX();
}

bool CGraphStaticOrda::canShiftViewRangeBack() const
{
    return apsView() == Trend3D && CGraphStatic::canShiftLeft();
}

bool CGraphStaticOrda::canShiftViewRangeForward() const
{
    return apsView() == Trend3D && CGraphStatic::canShiftRight();
}

// One call moves by one order; the repeat count is ignored. The limit is tested here again, so a
// call at the first order does nothing.
void CGraphStaticOrda::cursorLeft(int)
{
    if (canMoveCursorLeft())
        --view().cursor();
}

void CGraphStaticOrda::cursorRight(int)
{
    if (canMoveCursorRight())
        ++view().cursor();
}

void CGraphStaticOrda::zoomX(bool in)
{
    // The view is read once so that the branch and the choice of centre agree.
    const int v = apsView();
    if (v == AmplitudePhaseTime) {
        in ? CGraphStatic::zoomInX() : CGraphStatic::zoomOutX();
        return;
    }
    // The zoom keeps to the cursor value from the last drawTrend(): the speed for plots against
    // speed, the real part for the vector plots. Both X axes of a speed view get the same centre,
    // so their plots stay aligned.
    const double centre = v == AmplitudePhaseSpeed || v == DeviationSpeed ? values_[Speed].shown : values_[Real].shown;
    for (GraphAxis* axis : xAxes())
        in ? axis->zoomInAt(centre) : axis->zoomOutAt(centre);
}

void CGraphStaticOrda::shiftX(int repeats, bool right)
{
    if (apsView() == AmplitudePhaseTime) {
        right ? CGraphStatic::shiftRight(repeats) : CGraphStatic::shiftLeft(repeats);
        return;
    }
    // The repeat count reaches only the time window above; value axes move one step per call.
    for (GraphAxis* axis : xAxes())
        right ? axis->shiftUp() : axis->shiftDown();
}

void CGraphStaticOrda::zoomY(bool in)
{
    for (GraphAxis* axis : yAxes()) {
        // Amplitude is the default because the amplitude axes against time and against speed both
        // use it. Each other axis needs a centre in its own quantity, otherwise the zoom would run
        // away from the cursor.
        double centre = values_[Amplitude].shown;
        if (axis == &orderAmplitudePlot.yAxis)
            centre = 0.0;
        else if (axis == &speedTimePlot.yAxis)
            centre = values_[Speed].shown;
        else if (axis == &deviationSpeedPlot.yAxis)
            centre = values_[Deviation].shown;
        else if (axis == &vectorPlot.yAxis || axis == &vectorTrendPlot.yAxis)
            centre = values_[Imaginary].shown;
        in ? axis->zoomInAt(centre) : axis->zoomOutAt(centre);
    }
}

void CGraphStaticOrda::shiftUp(int)
{
    for (GraphAxis* axis : yAxes())
        axis->shiftUp();
}

void CGraphStaticOrda::shiftDown(int)
{
    for (GraphAxis* axis : yAxes())
        axis->shiftDown();
}

void CGraphStaticOrda::layout(int left, int right, int top, int bottom, int titleHeight)
{
    // All plots get their place whatever the current view is. The vector and order plots reach
    // down to bottom, while the speed and time plots end at plotBottom_.
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    const TextMeasure& m = textMeasure();
    vectorPlot.layout(m, { left, top, right, bottom }, 1, true);
    vectorTrendPlot.layout(m, { left, top, right, bottom }, 1, true);
    CellGrid two(left, top, right, bottom);
    two.split(2, 1, 1, 1);
    // The qualified name calls the SignalWindowDynamic layout directly and bypasses an override in
    // the plot class. The two vector plots above are laid out through their own class instead.
    orderAmplitudePlot.SignalWindowDynamic::layout(m, two.cellRect(0, 0), 1, true);
    orderPhasePlot.SignalWindowDynamic::layout(m, two.cellRect(1, 0), 1, true);
    CellGrid speed(left, top, right, plotBottom_);
    speed.split(2, 1, 1, 1);
    amplitudeSpeedPlot.SignalWindowDynamic::layout(m, speed.cellRect(0, 0), 1, true);
    phaseSpeedPlot.SignalWindowDynamic::layout(m, speed.cellRect(1, 0), 1, true);
    // Phase and deviation share the lower cell. This works because drawTrend() draws only one of
    // them, depending on the view.
    deviationSpeedPlot.SignalWindowDynamic::layout(m, speed.cellRect(1, 0), 1, true);
    CellGrid time(left, top, right, plotBottom_);
    time.split(3, 1, 1, 1);
    amplitudeTimePlot.SignalWindowDynamic::layout(m, time.cellRect(0, 0), 1, true);
    phaseTimePlot.SignalWindowDynamic::layout(m, time.cellRect(1, 0), 1, true);
    speedTimePlot.SignalWindowDynamic::layout(m, time.cellRect(2, 0), 1, true);
}

void CGraphStaticOrda::setup()
{
    CGraphStatic::setup();
    // A buffer must be bound by now, as it is used here without a test.
    isOrders_ = dataBuffer()->dataType() == k6200::DataTypeOrda;
    int first = 0;
    int last = 0;
    // Slot 0 belongs to the half order, so the range starts at 0 with it and at 1 without it. The
    // last order is held between the first one and the last slot of the buffer: a count of 3 with
    // half order gives 0 to 3, a count of 0 without it gives 1 to 1. Without parameters the count
    // is 10. For the other data type both ends stay 0.
    if (isOrders_) {
        const OrdersParam* orders = dataBuffer()->currentParams->getOrders();
        first = orders && orders->halfOrder ? 0 : 1;
        last = std::clamp<int>(
            orders ? orders->orderCount : 10, first, static_cast<int>(k6200::DataBufferOrders::orderCount) - 1);
    }
    first_ = first;
    last_ = last;
    view().fullStart() = view().start() = first;
    view().fullEnd() = view().end() = last;
    // The cursor survives a new range if it still fits, otherwise it moves to the nearest end: 8
    // becomes 5 when the range is 1 to 5.
    view().cursor() = std::clamp(view().cursor(), first, last);
}

void CGraphStaticOrda::initAxes()
{
    CGraphStatic::initAxes();
    k6200::GraphViewSettings& settings = viewSettings();
    // View 0 stands for the order bars, which this data type does not have, so 1 is written back
    // into the settings. This has to happen before apsView() is read below.
    if (!isOrders_ && settings.apsView == 0)
        settings.apsView = 1;
    // Orders show a trend only in run-up mode and with a view other than 0. For the other data
    // type trendShown_ stays as CGraphStatic left it.
    if (isOrders_)
        trendShown_ = runUpMode_ && settings.apsView != 0;
    const int v = apsView();
    // Two stacked speed plots or the polar plot give class 2, the time and 3D views class 3.
    // Without a trend, order bars take 2 and the plain text 0.
    heightClass_
        = trendShown_ ? (v == AmplitudePhaseSpeed || v == DeviationSpeed || v == Polar ? 2 : 3) : (isOrders_ ? 2 : 0);
    // The stored mode is limited before the cast, so a value of 7 becomes 2 and not an undefined
    // mode.
    const auto mode = static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2));
    const double detector = k6200::detectorFactor(0, settings.detector);
    for (SignalWindowProporcional* plot : { &orderAmplitudePlot, &amplitudeTimePlot, &amplitudeSpeedPlot }) {
        plot->yAxis.setRangeMode(mode);
        plot->yAxis.setUserRange(0.0, settings.userScale);
        plot->yAxis.setUnitFactor(detector);
    }
    // A deviation is the length of a difference of two vectors, so it has the unit and the
    // detector factor of the amplitude.
    deviationSpeedPlot.yAxis.setUnitFactor(detector);
    // The user scale is meant for amplitudes; the speed axis always follows its data.
    speedTimePlot.yAxis.setRangeMode(AxisRangeMode::Data);
    for (GraphAxis* axis : { &vectorPlot.xAxis, &vectorPlot.yAxis, &vectorTrendPlot.xAxis, &vectorTrendPlot.yAxis }) {
        axis->setRangeMode(mode);
        axis->setUnitFactor(detector);
    }
    const double speedFactor = k6200::speedUnitFactor();
    // The factor has to be equal on all four axes, because one speed range and one cursor speed
    // are applied to them in drawTrend().
    for (GraphAxis* axis :
        { &speedTimePlot.yAxis, &amplitudeSpeedPlot.xAxis, &phaseSpeedPlot.xAxis, &deviationSpeedPlot.xAxis })
        axis->setUnitFactor(speedFactor);
    const bool range360 = GlobalSettings::live().phaseRange == 1;
    for (SignalWindowProporcional* plot : { &orderPhasePlot, &phaseTimePlot, &phaseSpeedPlot })
        plot->setPhaseAxis(range360);
    amplitudeTitle_ = unitText_ + L" " + detectionText(&settings.detector);
}

void CGraphStaticOrda::recompute()
{
    if (!hasData()) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        // Without this the maximum of earlier results would go on scaling the bars.
        orderAmplitudePlot.yAxis.resetDataExtent();
        return;
    }
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
    // The table is only marked here. drawSingle() rebuilds it when it is to be shown, so a hidden
    // table costs nothing with each new result.
    tableDirty_ = true;
}

std::wstring CGraphStaticOrda::amplitudePhaseText() const
{
    const auto* aps = dynamic_cast<const k6200::DataBufferAps*>(dataBuffer());
    if (!aps)
        return {};
    // The numbers mean nothing under overload, so dashes take their place and the unit stays.
    if (hasOverload(aps->currentHeader->status))
        return L"- " + unitText_ + L";  -\u00b0";
    // The factor comes from the axis of the order plot although that plot is not drawn for this
    // data type. initAxes() sets it for both types, so it must have run before.
    return graphValueText(aps->amplitude * orderAmplitudePlot.yAxis.unitFactor()) + L" " + unitText_ + L";  "
        + phaseText(aps->phase) + L"\u00b0";
}

void CGraphStaticOrda::fillTable()
{
    // If the buffer holds no orders the table ends up empty and tableDirty_ stays set, so the next
    // drawing tries again.
    const auto* orders = dynamic_cast<const k6200::DataBufferOrders*>(dataBuffer());
    table_.clear();
    if (!orders)
        return;
    // The heading is a row of the table itself, so orders 1 to 10 give 11 rows. drawSingle()
    // counts on three cells in each row.
    table_.push_back({ L"", L"A [" + amplitudeTitle_ + L"]", L"P [\u00b0]" });
    for (int i = view().fullStart(); i <= view().fullEnd(); ++i)
        table_.push_back({ orderText(i),
            statusValueText(toDisplay(orderAmplitudePlot.yAxis, orders->amplitudes[0][static_cast<size_t>(i)])),
            phaseText(orders->phases[0][static_cast<size_t>(i)]) });
    tableDirty_ = false;
}

void CGraphStaticOrda::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    // Cleared before each picture and set again only by a branch that really shows orders. An
    // early return thus leaves the cursor keys disabled.
    ordersShown_ = false;
    view().cursor() = std::clamp(view().cursor(), view().start(), view().end());
    valueLabel_ = isOrders_ ? L"ord=" + orderText(view().cursor()) + L";" : std::wstring();
    // The order of the tests matters: trend() is used only after computeTimeRange() has succeeded.
    // Four columns are the least that one amplitude, phase, real and imaginary part need.
    if (trendShown_ && apsView() != Single && computeTimeRange() && trend()->columnCount() >= 4)
        drawTrend(canvas);
    else
        drawSingle(canvas);
}

void CGraphStaticOrda::drawSingle(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    if (!notice.empty()) {
        // vectorPlot serves as the surface here and for the plain text below because its rectangle
        // covers the whole graph area.
        drawNotice(canvas, vectorPlot, notice, unitText_,
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    if (!isOrders_) {
        vectorPlot.drawValueDisplay(
            canvas, amplitudePhaseText(), L"", L"", L"", scheme[ColourScheme::TextNotSelected], 0);
        drawStatusText(canvas, vectorPlot, 1);
        return;
    }
    const auto* orders = dynamic_cast<const k6200::DataBufferOrders*>(dataBuffer());
    if (!orders)
        return;
    rangeValid_ = true;
    ordersShown_ = true;
    const int cursor = view().cursor();
    // Half an order of margin keeps the outer bars whole: orders 1 to 10 give an axis from 0.5 to
    // 10.5. With the half order the range starts at 0, and the axis must not go below zero, so it
    // runs from 0 to 10.5.
    const double low = view().fullStart() == 0 ? 0.0 : view().fullStart() - 0.5;
    orderAmplitudePlot.xAxis.setUserRange(low, view().fullEnd() + 0.5);
    orderAmplitudePlot.yAxis.setDataRange(0.0, orders->maximum);
    drawOrderBars(canvas, orderAmplitudePlot, orders->amplitudes[0].data(), scheme.channel(0));
    orderAmplitudePlot.drawAxisUnits(canvas, {}, amplitudeTitle_);
    writeReadout(canvas, orderAmplitudePlot,
        valueReadout(orderAmplitudePlot.yAxis, L"A", orders->amplitudes[0][static_cast<size_t>(cursor)]));
    orderPhasePlot.xAxis.setUserRange(low, view().fullEnd() + 0.5);
    drawOrderBars(canvas, orderPhasePlot, orders->phases[0].data(), scheme.channel(0));
    orderPhasePlot.drawAxisUnits(canvas, {}, L"\u00b0");
    writeReadout(canvas, orderPhasePlot, phaseReadout(L"P", orders->phases[0][static_cast<size_t>(cursor)]));
    if (viewSettings().ordersTable) {
        if (tableDirty_)
            fillTable();
        const TextMeasure& m = canvas.measure();
        int widths[3] = { 0, 0, 0 };
        // Each column becomes as wide as its widest cell, heading included, plus 8 for the gap.
        for (const auto& row : table_)
            for (size_t c = 0; c < 3; ++c)
                widths[c] = std::max(widths[c], m.width(GraphFont::Axis, row[c]) + 8);
        const int rowHeight = m.height(GraphFont::Axis);
        const int top = orderAmplitudePlot.textLinesBottom(m, GraphFont::Readout, 2);
        // The table starts below the text lines of the upper plot and may run on over the lower
        // one. If it would pass the bottom of that plot it is left out as a whole, not cut off.
        if (top + rowHeight * static_cast<int>(table_.size()) <= orderPhasePlot.plotRect.bottom) {
            CanvasStateGuard keep(canvas);
            canvas.setFont(GraphFont::Axis);
            canvas.setTextBackground(true, orderAmplitudePlot.style.background);
            for (size_t r = 0; r < table_.size(); ++r) {
                int right = orderAmplitudePlot.plotRect.right - 2;
                // Cells are aligned right, so the columns are placed from the last to the first.
                // With widths 20, 50 and 40 and a right edge of 400 the right ends lie at 400, 360
                // and 310.
                for (int c = 2; c >= 0; --c) {
                    canvas.text(right, top + static_cast<int>(r) * rowHeight, table_[r][static_cast<size_t>(c)],
                        TextAlign::Right | TextAlign::Top);
                    right -= widths[c];
                }
            }
        }
    }
    drawStatusText(canvas, orderAmplitudePlot, 1);
}

// Gives the distance of every trend vector from one reference vector: the newest row in live mode,
// the row at the cursor in history mode. A vector (3, 4) against a reference (0, 0) gives 5.
void CGraphStaticOrda::computeDeviations(const double* re, const double* im, int n)
{
    // The buffer only grows, so after a longer trend it can hold old values behind the first n.
    // Readers must keep to n rows.
    if (deviations_.size() < static_cast<size_t>(n))
        deviations_.resize(static_cast<size_t>(n));
    int32_t selected = -1;
    int32_t below = -1;
    int32_t above = -1;
    if (historyMode_)
        dataBuffer()->getSelectedResult(selected, below, above);
    // shownTrendIndex() turns the selected result and the cursor time into a row. If the index
    // falls outside the trend, all deviations become 0 in the loop below.
    const int c
        = historyMode_ ? shownTrendIndex(selected, below, above, n, trend()->seconds(), cursorSeconds()) : n - 1;
    // The limits start crossed. If no row gives a value, minimum stays above maximum, and
    // drawTrend() recognises the missing range by that.
    deviationMin_ = DBL_MAX;
    deviationMax_ = -DBL_MAX;
    for (int i = 0; i < n; ++i) {
        double d = 0.0;
        if (c >= 0 && c < n) {
            // DBL_MAX marks a missing value and must not enter the arithmetic: with both sides
            // missing the difference would be 0 and look like perfect agreement. A missing
            // reference makes every row missing.
            if (re[i] >= DBL_MAX || im[i] >= DBL_MAX || re[c] >= DBL_MAX || im[c] >= DBL_MAX)
                d = DBL_MAX;
            else
                d = std::hypot(re[i] - re[c], im[i] - im[c]);
        }
        deviations_[static_cast<size_t>(i)] = d;
        if (d < DBL_MAX) {
            deviationMin_ = std::min(deviationMin_, d);
            deviationMax_ = std::max(deviationMax_, d);
        }
    }
}

void CGraphStaticOrda::drawTrend(Canvas& canvas)
{
    const TrendBuffer& t = *trend();
    // No row lies in the time window, so the current result is shown instead. The return comes
    // before hasTrendData_ is set.
    if (lastIndex_ < firstIndex_) {
        drawSingle(canvas);
        return;
    }
    hasTrendData_ = true;
    ordersShown_ = isOrders_;
    rangeValid_ = true;
    const int n = static_cast<int>(t.rowCount());
    // Each order takes four neighbouring columns: amplitude, phase, real and imaginary part. Order
    // 3 starts at column 12 and has its imaginary part in column 15. The other data type has one
    // such group at 0.
    const uint32_t base = isOrders_ ? 4 * static_cast<uint32_t>(view().cursor()) : 0;
    const double* amplitude = t.column(base);
    const double* phase = t.column(base + 1);
    const double* re = t.column(base + 2);
    const double* im = t.column(base + 3);
    const double* speed = t.speeds();
    ValueRange speedRange { t.speedMinimum(), t.speedMaximum() };
    sanitizePositiveRange(speedRange);
    // These pairs outlive the drawing, because zoomX() and zoomY() take their centres from them.
    // The shown member places cursors and zooms, the exact member goes into the readouts.
    values_[Amplitude] = cursorValues(amplitude);
    values_[PhaseValue] = cursorValues(phase);
    values_[Speed] = cursorValues(speed);
    values_[Real] = cursorValues(re);
    values_[Imaginary] = cursorValues(im);
    for (SignalWindowProporcional* plot : { &amplitudeTimePlot, &phaseTimePlot, &speedTimePlot })
        setTimeAxis(*plot);
    for (SignalWindowProporcional* plot : { &amplitudeSpeedPlot, &phaseSpeedPlot, &deviationSpeedPlot })
        plot->xAxis.setUserRange(speedRange.low, speedRange.high);
    vectorTrendPlot.zAxis.setUserRange(startSeconds_, endSeconds_);
    // Ranges are set for the plots of all views, not just the visible one. Only the deviation axis
    // has to wait until its values are computed.
    setTrendValueRange(
        amplitudeTimePlot.yAxis, t.columnMinimum(base), t.columnMaximum(base), false, 0.0, yRangeMode(), yRangeMax());
    // Mode 0 and maximum 0.0 are passed in place of the user settings, which concern the
    // amplitude.
    setTrendValueRange(speedTimePlot.yAxis, speedRange.low, speedRange.high, false, 0.0, 0, 0.0);
    setTrendValueRange(
        amplitudeSpeedPlot.yAxis, t.columnMinimum(base), t.columnMaximum(base), false, 0.0, yRangeMode(), yRangeMax());
    setTrendPolarRange(vectorPlot, t.columnMinimum(base + 2), t.columnMaximum(base + 2), t.columnMinimum(base + 3),
        t.columnMaximum(base + 3), yRangeMax());
    setTrendPolarRange(vectorTrendPlot, t.columnMinimum(base + 2), t.columnMaximum(base + 2), t.columnMinimum(base + 3),
        t.columnMaximum(base + 3), yRangeMax());
    // Only the first picture after binding brings the cursor value into view. Doing it at every
    // draw would work against a zoom or shift made by the user.
    if (firstTrendDrawSinceBound()) {
        for (GraphAxis* axis : { &speedTimePlot.yAxis, &amplitudeSpeedPlot.xAxis, &phaseSpeedPlot.xAxis, &deviationSpeedPlot.xAxis })
            axis->EnsureVisible(values_[Speed].shown);
        for (GraphAxis* axis : { &vectorPlot.xAxis, &vectorTrendPlot.xAxis })
            axis->EnsureVisible(values_[Real].shown);
        for (GraphAxis* axis : { &vectorPlot.yAxis, &vectorTrendPlot.yAxis })
            axis->EnsureVisible(values_[Imaginary].shown);
    }
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const DrawPen pen { scheme.channel(0), 1, PenStyle::Solid };
    const std::wstring speedTitle = k6200::speedUnitName();
    const auto speedText
        = [&](const GraphAxis& axis) { return L"S=" + statusValueText(toDisplay(axis, values_[Speed].exact)); };
    // Built before the switch because the polar and the 3D view share it. The axes of vectorPlot
    // and orderAmplitudePlot serve for both, since initAxes() gives all of them the same detector
    // factor.
    const std::wstring vectorReadout = L"Re=" + statusValueText(toDisplay(vectorPlot.xAxis, values_[Real].exact))
        + L";Im=" + statusValueText(toDisplay(vectorPlot.yAxis, values_[Imaginary].exact)) + L";"
        + valueReadout(orderAmplitudePlot.yAxis, L"A", values_[Amplitude].exact) + L";"
        + phaseReadout(L"P", values_[PhaseValue].exact);
    switch (apsView()) {
    case AmplitudePhaseTime:
        // Among the trend plots only the amplitude over time goes through drawLimitTrendPlot().
        drawLimitTrendPlot(canvas, amplitudeTimePlot, amplitude, pen, amplitudeTitle_, values_[Amplitude].shown);
        drawTrendPlot(canvas, phaseTimePlot, phase, pen, L"\u00b0", values_[PhaseValue].shown);
        drawTrendPlot(canvas, speedTimePlot, speed, pen, speedTitle, values_[Speed].shown);
        writeReadout(canvas, amplitudeTimePlot, valueReadout(amplitudeTimePlot.yAxis, L"A", values_[Amplitude].exact));
        writeReadout(canvas, phaseTimePlot, phaseReadout(L"P", values_[PhaseValue].exact));
        writeReadout(canvas, speedTimePlot, valueReadout(speedTimePlot.yAxis, L"S", values_[Speed].exact));
        drawStatusText(canvas, amplitudeTimePlot, 1);
        drawTimeRange(canvas, speedTimePlot);
        break;
    case AmplitudePhaseSpeed:
        // The two extra arguments make the speed column the X values; without them the curve runs
        // over time.
        drawTrendPlot(canvas, amplitudeSpeedPlot, amplitude, pen, amplitudeTitle_, values_[Amplitude].shown, speed,
            values_[Speed].shown);
        drawTrendPlot(
            canvas, phaseSpeedPlot, phase, pen, L"\u00b0", values_[PhaseValue].shown, speed, values_[Speed].shown);
        writeReadout(canvas, amplitudeSpeedPlot,
            speedText(amplitudeSpeedPlot.xAxis) + L";"
                + valueReadout(amplitudeSpeedPlot.yAxis, L"A", values_[Amplitude].exact));
        writeReadout(canvas, phaseSpeedPlot,
            speedText(phaseSpeedPlot.xAxis) + L";" + phaseReadout(L"P", values_[PhaseValue].exact));
        drawStatusText(canvas, amplitudeSpeedPlot, 1);
        break;
    case DeviationSpeed:
        // Has to come first: the axis range, the cursor value and the curve below all read its
        // results.
        computeDeviations(re, im, n);
        // With no valid deviation the axis keeps its former range, as the crossed start values
        // would be no usable limits.
        if (deviationMin_ <= deviationMax_)
            setTrendValueRange(
                deviationSpeedPlot.yAxis, deviationMin_, deviationMax_, false, 0.0, yRangeMode(), yRangeMax());
        values_[Deviation] = cursorValues(deviations_.data());
        drawTrendPlot(canvas, amplitudeSpeedPlot, amplitude, pen, amplitudeTitle_, values_[Amplitude].shown, speed,
            values_[Speed].shown);
        drawTrendPlot(canvas, deviationSpeedPlot, deviations_.data(), pen, amplitudeTitle_, values_[Deviation].shown,
            speed, values_[Speed].shown);
        writeReadout(canvas, amplitudeSpeedPlot,
            speedText(amplitudeSpeedPlot.xAxis) + L";"
                + valueReadout(amplitudeSpeedPlot.yAxis, L"A", values_[Amplitude].exact));
        writeReadout(canvas, deviationSpeedPlot,
            speedText(deviationSpeedPlot.xAxis) + L";"
                + valueReadout(deviationSpeedPlot.yAxis, L"D", values_[Deviation].exact));
        drawStatusText(canvas, amplitudeSpeedPlot, 1);
        break;
    case Polar:
        drawPathPlot(canvas, vectorPlot, re, im, pen, values_[Real].shown, values_[Imaginary].shown);
        vectorPlot.drawAxisUnits(canvas, {}, amplitudeTitle_);
        writeReadout(canvas, vectorPlot, vectorReadout);
        drawStatusText(canvas, vectorPlot, 1);
        break;
    case Trend3D: {
        canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
        canvas.setFont(GraphFont::Axis);
        canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
        vectorTrendPlot.drawXAxis(canvas, vectorTrendPlot.plotRect);
        vectorTrendPlot.drawYAxis(canvas, vectorTrendPlot.frontRect);
        vectorTrendPlot.drawWalls(canvas, GlobalSettings::live().graphGrid);
        // The vector at the cursor is drawn in history mode only, at the depth of the cursor time.
        const double cursorTime = historyMode_ ? cursorSeconds() : t.seconds()[n - 1];
        vectorTrendPlot.selectPlotClip(canvas);
        vectorTrendPlot.drawXYZCurve(
            canvas, pen, { pen.colour, false }, re, im, t.seconds(), firstIndex_, lastIndex_, false);
        // A missing part is DBL_MAX and would send the vector far out of the plot, so it is
        // skipped.
        if (historyMode_ && showReadouts && values_[Real].shown < DBL_MAX && values_[Imaginary].shown < DBL_MAX)
            vectorTrendPlot.drawVectorAtDepth(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid },
                values_[Real].shown, values_[Imaginary].shown, cursorTime);
        // Depth and clipping are undone before the texts, which belong in front of the scene and
        // may lie outside the plot area.
        vectorTrendPlot.resetDepth(canvas);
        vectorTrendPlot.clearClip(canvas);
        writeReadout(canvas, vectorTrendPlot, vectorReadout);
        drawStatusText(canvas, vectorTrendPlot, 1);
        break;
    }
    default:
        break;
    }
}
