/*
 * Holds what the graph kinds share: a graph is bound to a data buffer, keeps a window of indexes
 * and a cursor over its points, and turns keys, dialog results and new data into a changed view, a
 * recompute and a redraw. Attach comes first, as it supplies the buffer. The buffer's lock guards
 * the results and settings: key, refresh and dialog entry points take it themselves, while helpers
 * such as setup and redrawLocked run with it already held. After a horizontal move the lock is
 * released, and then linked graphs copy this one's view.
 */
#include "graph/CGraph.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/result/TrendBuffer.h"
#include "core/util/FileTime.h"
#include "core/project/NodeContent.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "text/format/NumberText.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/WindowParam.h"
#include "core/project/BearingSetting.h"
#include "graph/GraphPropertiesDlg.h"
#include "graph/model/ResultStatusText.h"
#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/TrendWindow.h"
#include "text/format/MeasDescriptionText.h"
#include "text/format/TreeNodeNameText.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/PostedMessage.h"

// Until Attach there is no buffer, so view_ starts on unbound_. Methods that test buffer_ return
// early in this state; viewSettings and speed do not test it and need an attached graph.
CGraph::CGraph()
    : view_(unbound_)
{
}

CGraph::~CGraph() = default;

// The buffer must not be null, as it is read at once. Setup and axes run under its lock, which
// ends before the window is created because onResize can take the same lock.
void CGraph::Attach(QWidget* parent, k6200::DataBuffer* buffer)
{
    buffer_ = buffer;
    view_ = ViewWindow(buffer->viewState);
    {
        std::lock_guard lock(*buffer_);
        setup();
        initAxes();
    }
    createChildWindow(this, parent, QRect());
}

void CGraph::restartLiveTrend(uint32_t keep, uint32_t capacity)
{
    std::lock_guard lock(*buffer_);
    buffer_->createLiveTrend(keep, capacity, false);
}

// 0 stands for both a graph without a buffer and a buffer without a node.
int CGraph::nodeNumber() const
{
    return buffer_ && buffer_->getNode() ? static_cast<int>(buffer_->getNode()->id) : 0;
}

// The header texts test this before they read currentHeader, so a buffer without a result gives
// empty texts.
bool CGraph::hasData() const
{
    return buffer_ && buffer_->hasResult;
}

// Although the method is const, it hands out the node record's own settings: what follow and
// ShowProperties write through it changes the record.
k6200::GraphViewSettings& CGraph::viewSettings() const
{
    return buffer_->nodeRecord().view;
}

// Derives the title, resolution and averages total from the current parameters. The caller holds
// the buffer's lock.
void CGraph::setup()
{
    resolution_.setResolution(buffer_->getDuration());
    const k6200::MeasParams& params = *buffer_->currentParams;
    title_ = params.isManualEntry() ? treeNodeNameText(buffer_->getNode()) : measDescriptionText(params);
    xResolution_ = params.getResolution();
    // Cleared first, so a measurement without averaging doesn't keep the total of the one shown
    // before.
    averagesTotal_.clear();
    averagesText_.clear();
    if (params.isAveragingApplicable()) {
        if (const uint8_t* count = params.getAverageCount())
            averagesTotal_ = std::to_wstring(std::max<int>(*count, 1));
    }
    updateStatusText();
}

// Joins the averages done and the total, so 3 of 10 reads "3/10". The text is empty when the title
// line or averages are off, or there is no total or no result.
void CGraph::updateAveragesText()
{
    averagesText_ = titleLine_ && showAverages && !averagesTotal_.empty() && hasData()
        ? std::to_wstring(buffer_->currentHeader->averages) + L"/" + averagesTotal_
        : std::wstring();
}

// A speed of exactly 0 is shown as a dash before the unit. Speed, binary and manual entry
// measurements get no speed text.
void CGraph::updateSpeedText()
{
    speedText_.clear();
    const k6200::MeasParams& params = *buffer_->currentParams;
    if (!titleLine_ || !hasData() || params.isSpeed() || params.isBinary() || params.isManualEntry())
        return;
    const double s = speed();
    speedText_ = s == 0.0 ? L"-" + k6200::speedUnitName() : speedText(s, 4, true) + k6200::speedUnitName();
}

// The header is read only when useLastSpeed is off, and then a current header must exist.
double CGraph::speed() const
{
    return buffer_->useLastSpeed ? buffer_->lastSpeed : buffer_->currentHeader->speed;
}

void CGraph::drawSpeedPeriods(Canvas& canvas, const SignalWindowDynamic& plot, int cursor) const
{
    if (viewSettings().periodBase[k6200::GraphViewSettings::PeriodSpeed] != 0)
        drawPeriodMarkers(canvas, plot, cursor, 1.0);
}

// Draws marks one period apart, the period being counted in indexes: a speed of 25, a factor of 1
// and an X resolution of 0.001 give 1 / (25 * 1 * 0.001) = 40 indexes. The checks for values of
// zero or less keep the divisor positive.
void CGraph::drawPeriodMarkers(Canvas& canvas, const SignalWindowDynamic& plot, int cursor, double factor) const
{
    const double s = speed();
    if (s <= 0.0 || factor <= 0.0 || xResolution_ <= 0.0)
        return;
    const DrawPen pen { GuiResources::instance().scheme()[ColourScheme::FaultFreqs], 1, PenStyle::Dotted };
    plot.drawPeriodMarks(canvas, pen, cursor, 1.0 / (s * factor * xResolution_), 5);
}

// Draws the marks of one bearing frequency at most, for the bearing set on the first channel; a
// missing channel counts as channel 0.
void CGraph::drawBearingPeriods(Canvas& canvas, const SignalWindowDynamic& plot, int cursor) const
{
    const uint8_t* channel = buffer_->currentParams->getChannel1();
    const k6200::BearingSetting* bearing = k6200::InstrumentState::instance().bearing(channel ? *channel : 0);
    if (!bearing || bearing->source == k6200::BearingSetting::NoBearing)
        return;
    using View = k6200::GraphViewSettings;
    const k6200::BearingRecord& b = bearing->bearing;
    const std::pair<View::PeriodBase, double> periods[]
        = { { View::PeriodFtf, b.ftf }, { View::PeriodBsf, b.bsf }, { View::PeriodBpfo, b.bpfo }, { View::PeriodBpfi, b.bpfi } };
    // The first base switched on wins, in the table's order, so with both b.bsf and b.bpfo chosen
    // only b.bsf is marked.
    for (const auto& [base, factor] : periods) {
        if (viewSettings().periodBase[base] != 0) {
            drawPeriodMarkers(canvas, plot, cursor, factor);
            return;
        }
    }
}

// Without a trigger the index is 0, so offsets computed from it change nothing. A current header
// must exist.
int CGraph::triggerIndex() const
{
    const ResultHeader& header = *buffer_->currentHeader;
    return header.triggerState != 0 ? header.triggerPosition : 0;
}

// Shifts the axis units so that they count from the trigger: a trigger at index 100 sets an offset
// of -100. Returns true only when the trigger moved and the cursor was put on it.
bool CGraph::applyTriggerOffset(GraphAxis& axis, ViewWindow& view, int min, int max)
{
    const int trigger = triggerIndex();
    axis.setUnitOffset(-trigger);
    // An unchanged trigger leaves the cursor where the user put it, even when a new result
    // arrives.
    if (trigger == view.triggerIndex())
        return false;
    view.triggerIndex() = trigger;
    // std::clamp needs a lower bound no greater than the upper; the inner max keeps that true for
    // an empty range, where the cursor lands on min.
    view.cursor() = std::clamp(trigger, min, std::max(min, max));
    return true;
}

void CGraph::drawTriggerMarker(Canvas& canvas, const SignalWindowDynamic& plot, const ViewWindow& view) const
{
    const int trigger = triggerIndex();
    // The state is tested as well as the index, because 0 can be a real trigger position and also
    // means no trigger.
    if (buffer_->currentHeader->triggerState != 0 && view.start() <= trigger && trigger <= view.end())
        plot.drawTriggerMark(canvas, trigger);
}

// Called by setup and again by refresh, since status and speed belong to the result and change
// with it, not with the parameters. A missing channel is passed as 0.
void CGraph::updateStatusText()
{
    const k6200::MeasParams& params = *buffer_->currentParams;
    const uint8_t* channel1 = params.getChannel1();
    const uint8_t* channel2 = params.getChannel2();
    statusText_ = hasData() ? resultStatusText(buffer_->currentHeader->status, channel1 ? *channel1 : 0,
                      channel2 ? *channel2 : 0, params.isTriggerControlled(), buffer_->currentHeader->speed)
                            : std::wstring();
}

// Resets the window only when the number of points changes, so new results of the same length keep
// the user's zoom.
void CGraph::updateView(int count, double zoomStart)
{
    if (count == pointCount_)
        return;
    if (count <= 0) {
        // Forgetting the count makes the next result rebuild the window, even if it has as many
        // points as the last one before the gap.
        pointCount_ = 0;
        return;
    }
    pointCount_ = count;
    first_ = 0;
    last_ = count - 1;
    view_.setAxis(count, xResolution_, zoomStart);
    clampWindow();
}

// Every change to the window's ends finishes here or in a zoom helper, so the axis is set from
// limits that were already checked.
void CGraph::clampWindow()
{
    ::clampWindow(view_, indexAxis(), firstUsableIndex(), lastUsableIndex());
    setXAxisFromWindow();
}

void CGraph::clampCursor()
{
    ::clampCursor(view_, indexAxis(), firstUsableIndex(), lastUsableIndex());
    setXAxisFromWindow();
}

// Turns key repeats into a distance in indexes from the window's width and the plot's width, so a
// shift depends on the zoom.
int CGraph::stepsToIndexes(int repeats) const
{
    return ::stepsToIndexes(view_.width(), mainPlotWidth(), repeats);
}

// Moves one index whatever the repeat count; the clamp then brings a cursor that ran past the
// usable range back.
void CGraph::cursorLeft(int)
{
    --view_.cursor();
    clampCursor();
}

void CGraph::cursorRight(int)
{
    ++view_.cursor();
    clampCursor();
}

// leastWidth_, set from the plot's width in onResize, is passed as the limit for zooming in.
void CGraph::zoomInX()
{
    ::zoomInX(view_, indexAxis(), leastWidth_, firstUsableIndex(), lastUsableIndex());
    setXAxisFromWindow();
}

void CGraph::zoomOutX()
{
    ::zoomOutX(view_, indexAxis(), pointCount_, firstUsableIndex(), lastUsableIndex());
    setXAxisFromWindow();
}

// Both ends move by the same step, which keeps the zoom; only the clamp afterwards deals with
// running over the edge.
void CGraph::shiftLeft(int repeats)
{
    const int step = stepsToIndexes(repeats);
    view_.start() -= step;
    view_.end() -= step;
    clampWindow();
}

void CGraph::shiftRight(int repeats)
{
    const int step = stepsToIndexes(repeats);
    view_.start() += step;
    view_.end() += step;
    clampWindow();
}

// Common path of the key methods. Returns false with nothing changed when there is no buffer or
// the test fails, so true tells the caller that the key had an effect.
template <typename Test, typename Action> bool CGraph::keyOperation(Test test, Action action, bool coupled)
{
    if (!buffer_)
        return false;
    {
        // One lock spans the test, the action and the redraw, so another thread that takes it
        // cannot change the data between the check and the move.
        std::lock_guard lock(*buffer_);
        if (!test())
            return false;
        action();
        redrawLocked();
    }
    // Runs after the lock's scope has ended, because follow locks this graph's buffer again
    // together with the follower's. Only operations that change the shared horizontal view are
    // coupled.
    if (coupled)
        syncLinked();
    return true;
}

bool CGraph::cursorLeftKey(int repeats)
{
    return keyOperation([&] { return canMoveCursorLeft(); }, [&] { cursorLeft(repeats); }, true);
}

bool CGraph::cursorRightKey(int repeats)
{
    return keyOperation([&] { return canMoveCursorRight(); }, [&] { cursorRight(repeats); }, true);
}

bool CGraph::secondCursorLeftKey(int repeats)
{
    return keyOperation([&] { return canMoveSecondCursorLeft(); }, [&] { moveSecondCursorLeft(repeats); }, true);
}

bool CGraph::secondCursorRightKey(int repeats)
{
    return keyOperation([&] { return canMoveSecondCursorRight(); }, [&] { moveSecondCursorRight(repeats); }, true);
}

bool CGraph::zoomInXKey()
{
    return keyOperation([&] { return canZoomInX(); }, [&] { zoomInX(); }, true);
}

bool CGraph::zoomOutXKey()
{
    return keyOperation([&] { return canZoomOutX(); }, [&] { zoomOutX(); }, true);
}

bool CGraph::shiftLeftKey(int repeats)
{
    return keyOperation([&] { return canShiftLeft(); }, [&] { shiftLeft(repeats); }, true);
}

bool CGraph::shiftRightKey(int repeats)
{
    return keyOperation([&] { return canShiftRight(); }, [&] { shiftRight(repeats); }, true);
}

// From here on the operations concern this graph alone, its Y range, view range or time windows,
// so linked graphs are not told.
bool CGraph::zoomInYKey()
{
    return keyOperation([&] { return canZoomInY(); }, [&] { zoomInY(); }, false);
}

bool CGraph::zoomOutYKey()
{
    return keyOperation([&] { return canZoomOutY(); }, [&] { zoomOutY(); }, false);
}

bool CGraph::shiftUpKey(int repeats)
{
    return keyOperation([&] { return canShiftUp(); }, [&] { shiftUp(repeats); }, false);
}

bool CGraph::shiftDownKey(int repeats)
{
    return keyOperation([&] { return canShiftDown(); }, [&] { shiftDown(repeats); }, false);
}

bool CGraph::zoomInViewRangeKey()
{
    return keyOperation([&] { return canZoomInViewRange(); }, [&] { zoomInViewRange(); }, false);
}

bool CGraph::zoomOutViewRangeKey()
{
    return keyOperation([&] { return canZoomOutViewRange(); }, [&] { zoomOutViewRange(); }, false);
}

bool CGraph::shiftViewRangeBackKey()
{
    return keyOperation([&] { return canShiftViewRangeBack(); }, [&] { shiftViewRangeBack(); }, false);
}

bool CGraph::shiftViewRangeForwardKey()
{
    return keyOperation([&] { return canShiftViewRangeForward(); }, [&] { shiftViewRangeForward(); }, false);
}

// For the window keys, which selects the window: 0 the first, 2 both, and any other value the
// output window.
bool CGraph::windowShiftUpKey(int repeats, int which)
{
    return keyOperation([&] { return canMoveWindowShiftUp(which); }, [&] { moveWindowShiftUp(repeats, which); }, false);
}

bool CGraph::windowShiftDownKey(int repeats, int which)
{
    return keyOperation(
        [&] { return canMoveWindowShiftDown(which); }, [&] { moveWindowShiftDown(repeats, which); }, false);
}

bool CGraph::windowShortenKey(int repeats, int which)
{
    return keyOperation([&] { return canShortenWindow(which); }, [&] { shortenWindow(repeats, which); }, false);
}

bool CGraph::windowLengthenKey(int repeats, int which)
{
    return keyOperation([&] { return canLengthenWindow(which); }, [&] { lengthenWindow(repeats, which); }, false);
}

// Runs a limit test on the chosen time windows, passing shift and length in milliseconds, the
// index of the time view's end and the sample period. It fails when there is no result, no marker
// display or no time view, or when the trend mode is 1.
template <typename Test> bool CGraph::windowTest(int which, Test test) const
{
    const ViewWindow* time = windowView();
    if (!hasData() || !showsWindowMarkers() || trendState().mode == 1 || !time)
        return false;
    const k6200::MeasParams& params = buffer_->nodeParams();
    const double n = time->fullEnd();
    const double period = buffer_->currentParams->getSamplePeriodMs();
    const auto holds = [&](const k6200::WindowParam* w) {
        // The parameters are const here, so the pointers are taken from a copy. A window without a
        // shift fails the test, and length is read only after that check.
        k6200::WindowParam copy = w ? *w : k6200::WindowParam();
        return w && copy.shiftPtr() && test(*copy.shiftPtr(), *copy.lengthPtr(), n, period);
    };
    const k6200::WindowParam* first = params.getWindow();
    const k6200::WindowParam* second = params.getOutputWindow();
    // For both windows, each must exist, but room to move in one of them is enough.
    if (which == 2)
        return first && second && (holds(first) || holds(second));
    return holds(which == 0 ? first : second);
}

// With an end index of 1000 and a period of 0.5 ms, the shift may still grow while it is below 2 *
// 1000 * 0.5 = 1000 ms.
bool CGraph::canMoveWindowShiftUp(int which) const
{
    return windowTest(which, [](double shift, double, double n, double period) { return shift < 2 * n * period; });
}

// With the same numbers the shift may still fall while it is above -500 ms.
bool CGraph::canMoveWindowShiftDown(int which) const
{
    return windowTest(which, [](double shift, double, double n, double period) { return shift > -n * period; });
}

bool CGraph::canLengthenWindow(int which) const
{
    return windowTest(which, [](double, double length, double n, double period) { return length < n * period; });
}

// A window of one sample period or less can't be shortened further.
bool CGraph::canShortenWindow(int which) const
{
    return windowTest(which, [](double, double length, double, double period) { return length > period; });
}

// Moves or resizes the chosen windows by whole samples; direction is 1 or -1. The values are
// written to the node's parameters, so callers hold the buffer's lock, as keyOperation does.
void CGraph::stepWindow(int repeats, int which, bool shift, int direction)
{
    const ViewWindow* time = windowView();
    const int width = windowPlotWidth();
    if (!time || width <= 0)
        return;
    // One pixel's worth of samples, at least 1, grows with held keys: 2000 samples over 500 pixels
    // give 4, and 10 repeats multiply that by 10 / 5 + 1 = 3, so the step is 12 samples.
    const int step = std::max(time->width() / width, 1) * (repeats / 5 + 1);
    const double period = buffer_->currentParams->getSamplePeriodMs();
    // The period is a divisor below, so nothing moves without a positive one.
    if (period <= 0.0)
        return;
    const int trigger = triggerIndex();
    k6200::MeasParams& params = buffer_->nodeParams();
    for (k6200::WindowParam* w : { params.getWindow(), params.getOutputWindow() }) {
        if (which != 2 && w != (which == 0 ? params.getWindow() : params.getOutputWindow()))
            continue;
        if (!w || !w->shiftPtr())
            continue;
        if (shift) {
            // Going through an index puts the shift on a whole sample. With a period of 0.5 ms, a
            // trigger at 100 and a shift of 10.2 ms, a step of 1 gives 100 + 20 + 1 = 121, which
            // is stored as 21 * 0.5 = 10.5 ms.
            const int index = trigger + static_cast<int>(w->shift / period) + direction * step;
            w->shift = static_cast<float>((index - trigger) * period);
        } else {
            const int samples = static_cast<int>(w->length / period) + direction * step;
            // Keeps at least one sample and at most the time view's end index; the inner max keeps
            // the range valid when that end is 0.
            w->length = static_cast<float>(std::clamp(samples, 1, std::max(time->fullEnd(), 1)) * period);
        }
    }
}

void CGraph::moveWindowShiftUp(int repeats, int which)
{
    stepWindow(repeats, which, true, 1);
}

void CGraph::moveWindowShiftDown(int repeats, int which)
{
    stepWindow(repeats, which, true, -1);
}

void CGraph::lengthenWindow(int repeats, int which)
{
    stepWindow(repeats, which, false, 1);
}

void CGraph::shortenWindow(int repeats, int which)
{
    stepWindow(repeats, which, false, -1);
}

// Adds no condition of its own; linkGraph has compared the data types before it asks.
bool CGraph::canLinkWith(const CGraph&) const
{
    return true;
}

// The link runs one way: other follows this graph, and a second call on other is needed for the
// reverse. The pointer is not owned, so other must live as long as this graph can still call it.
void CGraph::linkGraph(CGraph* other)
{
    if (other != this && buffer_ && other->buffer_ && buffer_->dataType() == other->buffer_->dataType()
        && canLinkWith(*other))
        linked_.push_back(other);
}

// The caller must not hold the buffer's lock, since follow takes it. As follow never calls back
// into syncLinked, two graphs linked to each other do not loop.
void CGraph::syncLinked()
{
    if (!GlobalSettings::live().alignGraphs || !buffer_)
        return;
    for (CGraph* other : linked_)
        other->follow(*this);
}

void CGraph::follow(CGraph& leader)
{
    // Both locks at once, so two graphs following each other from two places cannot deadlock.
    std::scoped_lock locks(*leader.buffer_, *buffer_);
    followView(leader.view_, leader.indexAxis(), view_, indexAxis());
    const k6200::GraphViewSettings& from = leader.viewSettings();
    k6200::GraphViewSettings& to = viewSettings();
    // Only the axis and cursor choices are copied; other settings, such as the period marks, stay
    // the follower's own.
    to.axisX = from.axisX;
    to.primaryCursor = from.primaryCursor;
    to.spectrumCursor = from.spectrumCursor;
    to.cursorType = from.cursorType;
    clampWindow();
    initAxes();
    recompute();
    // A hidden follower is recomputed but keeps its changed flag, so it still recomputes when it
    // is next drawn.
    if (shown_) {
        redraw();
        buffer_->changed = false;
    }
}

// The caller holds the buffer's lock. A hidden graph returns before the flag is cleared, so data
// that arrived meanwhile is recomputed once the graph is shown again.
void CGraph::redrawLocked()
{
    if (!shown_)
        return;
    if (buffer_->changed)
        recompute();
    redraw();
    buffer_->changed = false;
}

// The index counts from 0 and the label from 1, so index 2 reads "3 ". shown_ is set before the
// geometry because onResize draws only a shown graph; it also locks the buffer, so call this
// without the lock.
void CGraph::showAt(const QRect& rect, int index)
{
    index_ = index;
    numberLabel_ = hasFixedLabel_ ? fixedLabel_ : std::to_wstring(index + 1) + L" ";
    shown_ = true;
    setGeometry(rect);
    show();
}

void CGraph::hide(int index)
{
    index_ = index;
    // Cleared before the geometry shrinks, so a resize to nothing starts no redraw.
    shown_ = false;
    setGeometry(0, 0, 0, 0);
    // The qualifier is needed because hide(int) conceals the base class's hide.
    QWidget::hide();
}

// Replaces the number at once and in each later showAt.
void CGraph::setFixedLabel(const std::wstring& text)
{
    fixedLabel_ = text;
    hasFixedLabel_ = true;
    numberLabel_ = text;
}

// Returns early when neither state changes, which spares a redraw.
void CGraph::SetActive(bool active, bool focused)
{
    if (active == active_ && focused == focused_)
        return;
    active_ = active;
    focused_ = focused;
    if (buffer_) {
        std::lock_guard lock(*buffer_);
        redrawLocked();
    }
}

// Starts over after the parameters may have changed: unlike refresh it rebuilds titles and axes
// and recomputes whether or not the data is marked as changed.
void CGraph::Reload()
{
    if (!buffer_)
        return;
    std::lock_guard lock(*buffer_);
    resolution_.reset();
    setup();
    initAxes();
    recompute();
    if (shown_)
        redraw();
    buffer_->changed = false;
}

// Handles new results under unchanged parameters, so titles and axes are left alone.
void CGraph::refresh()
{
    if (!buffer_)
        return;
    std::lock_guard lock(*buffer_);
    if (buffer_->changed) {
        updateStatusText();
        recompute();
        if (shown_) {
            redraw();
            buffer_->changed = false;
        }
    } else if (buffer_->countdown && resolution_.setCount(buffer_->progressCount) && shown_) {
        // Only the progress in the title has moved, so the curves are redrawn without a recompute.
        redraw();
    }
}

// Selects the stored result for the time. The return value tells whether the graph became excluded
// or included, not whether a result was found; an excluded graph, of type DataTypeRecord, is
// neither set up nor drawn.
bool CGraph::showHistoryResult(int64_t time)
{
    if (!buffer_)
        return false;
    std::lock_guard lock(*buffer_);
    buffer_->selectResultAtTime(fileTimeFromTicks(time));
    const bool exclude = buffer_->dataType() == k6200::DataTypeRecord;
    const bool changed = exclude != excluded_;
    excluded_ = exclude;
    if (!exclude) {
        setup();
        initAxes();
        recompute();
        if (shown_) {
            redraw();
            buffer_->changed = false;
        }
    }
    return changed;
}

// Steps to a neighbouring result by distance on the static plot. It returns false, with time
// untouched, when there is no plot, trend or result or the search finds nothing, and the caller
// then searches by time instead.
template <typename Search> bool CGraph::stepByPlot(int64_t& time, int pixels, Search search) const
{
    const SignalWindowDynamic* plot = staticPlot();
    if (!plot || !buffer_)
        return false;
    std::lock_guard lock(*buffer_);
    const TrendBuffer* trend = buffer_->historyTrend.get();
    const int count = static_cast<int>(buffer_->getResultCount());
    if (!trend || count == 0)
        return false;
    // The plot's X axis counts seconds from the stored trend's origin.
    std::vector<double> seconds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const FILETIME& stamp = buffer_->index.at(static_cast<uint32_t>(i)).header.timeStamp;
        seconds[static_cast<size_t>(i)] = fileTimeDiffSeconds(stamp, trend->origin());
    }
    int32_t selected = -1;
    int32_t before = -1;
    int32_t after = -1;
    // Without a selected result the search is given -1.
    if (!buffer_->getSelectedResult(selected, before, after))
        selected = -1;
    int found = -1;
    if (!(plot->*search)(seconds.data(), selected, before, after, count, pixels, found))
        return false;
    time = fileTimeTicks(buffer_->index.at(static_cast<uint32_t>(found)).header.timeStamp);
    return true;
}

bool CGraph::stepForwardByPlot(int64_t& time, int pixels) const
{
    return stepByPlot(time, pixels, &SignalWindowDynamic::nextIndexByPixels);
}

bool CGraph::stepBackByPlot(int64_t& time, int pixels) const
{
    return stepByPlot(time, pixels, &SignalWindowDynamic::previousIndexByPixels);
}

// Tries the step on the plot first. That call takes and releases the buffer's lock itself, so it
// must come before the lock below.
void CGraph::nextResultTime(int64_t& time, int64_t target, int pixels) const
{
    if (!buffer_ || stepForwardByPlot(time, pixels))
        return;
    FILETIME next = fileTimeFromTicks(time);
    std::lock_guard lock(*buffer_);
    buffer_->findNextResultTime(fileTimeFromTicks(target), next);
    time = fileTimeTicks(next);
}

void CGraph::previousResultTime(int64_t& time, int64_t target, int pixels) const
{
    if (!buffer_ || stepBackByPlot(time, pixels))
        return;
    FILETIME previous = fileTimeFromTicks(time);
    std::lock_guard lock(*buffer_);
    buffer_->findPrevResultTime(fileTimeFromTicks(target), previous);
    time = fileTimeTicks(previous);
}

// Copies the current state for the dialog, runs it, then applies the answer. Cancelling returns
// false and writes nothing.
bool CGraph::ShowProperties()
{
    if (!buffer_ || !canShowProperties())
        return false;
    GraphPropertiesSetup s;
    {
        // The lock covers only the copying, so the buffer isn't blocked while the dialog is open.
        std::lock_guard lock(*buffer_);
        const k6200::MeasParams& params = *buffer_->currentParams;
        s.view = viewSettings();
        s.statisticsSelectable = canShowStatistics();
        s.type = params.dataType();
        s.unit = params.getUnit();
        s.ratioDetector = params.isRatioDetect();
        const uint8_t* channel = params.getChannel1();
        const k6200::BearingSetting* bearing = k6200::InstrumentState::instance().bearing(channel ? *channel : 0);
        s.bearingSet = bearing && bearing->source != k6200::BearingSetting::NoBearing;
        s.cursor = view_.cursor();
        s.first = firstUsableIndex();
        s.last = lastUsableIndex();
        s.delta = view_.secondOffset();
        s.largestDelta = last_ - first_;
        s.xUnitText = xUnitText();
        s.xAxis = propertiesAxis();
        if (ViewWindow* second = secondView()) {
            s.secondAxis = secondViewAxis();
            s.secondCursor = second->cursor();
            s.secondFirst = second->fullStart();
            s.secondLast = second->fullEnd();
            s.secondUnitText = secondViewUnitText();
        }
        s.historyView = trendState().mode == 1;
        s.fullScaleOffered = !params.isSingleValueType() && !params.isBinary();
        s.runUpModule = k6200::InstrumentState::instance().currentModule == 3;
    }
    GraphPropertiesDlg dialog;
    dialog.setup(std::move(s));
    if (!dialog.runParams())
        return false;
    {
        std::lock_guard lock(*buffer_);
        const GraphProperties& result = dialog.rows();
        view_.cursor() = result.cursor();
        view_.secondOffset() = result.delta();
        // The points may have changed while the dialog was open, so its cursor values are checked
        // against the present range.
        clampCursor();
        if (ViewWindow* second = secondView()) {
            second->cursor() = result.secondCursor();
            applySecondViewCursor();
        }
        // Stored before initAxes and recompute, so both can work from the new settings.
        viewSettings() = result.view();
        initAxes();
        recompute();
        if (shown_) {
            redraw();
            buffer_->changed = false;
        }
    }
    syncLinked();
    return true;
}

// Puts a semicolon between averages and speed only when both are there. The reference is to a
// member that the next call overwrites.
const std::wstring& CGraph::headerRightText() const
{
    headerRightText_.assign(averagesText_);
    if (!headerRightText_.empty() && !speedText_.empty())
        headerRightText_ += L";";
    headerRightText_ += speedText_;
    return headerRightText_;
}

const std::wstring& CGraph::headerText() const
{
    headerText_.assign(numberLabel_);
    headerText_ += title_;
    if (showResolution_)
        headerText_ += resolution_.text();
    return headerText_;
}

// Converts to QString only when the text differs from the last one, so repeated paints reuse the
// result. The reference stays tied to this cache.
const QString& CGraph::HeaderLine::of(const std::wstring& text)
{
    if (text != source) {
        source.assign(text);
        shown = QString::fromStdWString(text);
    }
    return shown;
}

// Divides the widget into frame, title line and plot area, then lets layout place the plots. A
// framed graph gives up 3 pixels on each side, or its margin where that is larger.
void CGraph::onResize(int cx, int cy)
{
    measure_.followScale();
    const GuiResources& gui = GuiResources::instance();
    const int titleHeight = gui.fontHeight(GuiFont::SmallBold) + 4;
    int left = 0;
    int top = topMargin_;
    int right = cx - rightMargin_;
    int bottom = cy;
    if (framed_) {
        left = 3;
        top = std::max(topMargin_, 3);
        right = cx - std::max(rightMargin_, 3);
        bottom = cy - 3;
    }
    // right and bottom lie one past the area, while QRect's corner points are inclusive, hence the
    // -1: a framed width of 200 without margin gives right = 197 and a last column of 196.
    header_ = QRect(QPoint(left, top), QPoint(right - 1, top + titleHeight - 1));
    const int plotTop = titleLine_ ? top + titleHeight : top;
    plotArea_ = QRect(QPoint(left, plotTop), QPoint(right - 1, bottom - 1));
    layout(left, right, plotTop, bottom, titleHeight);
    const int width = mainPlotWidth() > 0 ? mainPlotWidth() : right - left;
    // The narrowest zoom follows the plot's width: 500 pixels allow no fewer than 10 indexes, and
    // a plot under 50 pixels gets 1.
    leastWidth_ = std::max(width / 50, 1);
    if (buffer_ && shown_) {
        std::lock_guard lock(*buffer_);
        redrawLocked();
    }
}

// Paints four strips of 3 pixels, the same width onResize keeps free. The highlight needs the
// graph to be both active and focused.
void CGraph::drawFrame(QPainter& painter)
{
    if (!framed_)
        return;
    const GuiResources& gui = GuiResources::instance();
    const QBrush& brush = gui.brush(active_ && focused_ && highlightFrame_ ? GraphBrush::ActiveFrame : GraphBrush::Frame);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 3, brush);
    painter.fillRect(0, h - 3, w, 3, brush);
    painter.fillRect(0, 0, 3, h, brush);
    painter.fillRect(w - 3, 0, 3, h, brush);
}

void CGraph::drawFrameTexts(QPainter& painter)
{
    if (!titleLine_)
        return;
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    painter.setFont(gui.font(GuiFont::SmallBold));
    painter.setPen(colourPen(scheme[active_ && focused_ ? ColourScheme::TextSelected : ColourScheme::TextNotSelected]));
    // The line sits at the header's top, so its descenders keep clear of the plot's frame below.
    const QRect line = header_.adjusted(0, 0, 0, -4);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, headerLeft_.of(headerText()));
    if (!hasData())
        return;
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, headerRight_.of(headerRightText()));
}

// Paints from back to front: background, frame, title, then the graph's own drawing. With
// hideWhenEmpty_ set, a graph without a result stops after the title.
void CGraph::drawBuffer(QPainter& painter)
{
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(rect(), toQColor(gui.scheme()[ColourScheme::Background]));
    drawFrame(painter);
    drawFrameTexts(painter);
    if (hideWhenEmpty_ && !hasData())
        return;
    QtGraphCanvas canvas(painter, measure_);
    // The colour of the texts drawn on the graph's own background.
    canvas.setTextBackground(false, gui.scheme()[ColourScheme::Background]);
    draw(canvas);
    canvas.flush();
}

// Only reports the click, with this graph's index; the active state itself changes in SetActive.
// The event is posted, so the parent handles it later, and Qt deletes it.
void CGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !active_ && parentWidget())
        QCoreApplication::postEvent(parentWidget(), new PostedMessage(graphActivatedEvent, 0, index_));
}

void CGraph::mouseDoubleClickEvent(QMouseEvent*)
{
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new PostedMessage(graphDoubleClickEvent, 0, index_));
}
