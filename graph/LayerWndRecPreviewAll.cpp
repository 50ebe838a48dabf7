/*
 * Shows all channels of a record as strips and lets keys and mouse choose a part of it. Three
 * ranges lie inside each other: the whole record, the zoom window and the selection. A handler
 * changes the selection or the window, asks the streams to read again if the window changed, and
 * ends in afterMarkers() or afterTrace(), which check the nesting before they draw. Drawing the
 * trace also fills the titles and colours that the info layer prints, so it comes first. create()
 * has to run before the key handlers, since they use the player directly.
 */
#include "graph/LayerWndRecPreviewAll.h"

#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cstdlib>

#include "core/records/RecordPlayer.h"
#include "core/util/FileTime.h"
#include "text/format/ChannelText.h"
#include "text/format/DateText.h"
#include "text/format/NumberText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/GraphTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"

using namespace softkeys;

namespace {

constexpr int allPreviewsLoadingRedrawMs = 100;
constexpr int allPreviewsFrameWidth = 3;
constexpr int inset = 5;

// What Up and Down do to the strips' Y axes in the zoom and the move mode.
struct YAxisStep {
    bool (GraphAxis::*can)() const;
    void (GraphAxis::*apply)();
};

// Each table holds Up first and Down second, the order in which yAxisStep() indexes it.
constexpr YAxisStep zoomSteps[2] = { { &GraphAxis::canZoomOut, &GraphAxis::zoomOut },
    { &GraphAxis::isDrawable, &GraphAxis::zoomIn } };
constexpr YAxisStep moveSteps[2] = { { &GraphAxis::canShiftUp, &GraphAxis::shiftUp },
    { &GraphAxis::canShiftDown, &GraphAxis::shiftDown } };

// A mode other than ModeZoom gets the move table, so the marker mode must be handled before this
// is called.
const YAxisStep& yAxisStep(int mode, VerticalArrow arrow)
{
    return (mode == LayerWndRecPreviewAll::ModeZoom ? zoomSteps : moveSteps)[arrow == VerticalArrow::Up ? 0 : 1];
}

} // namespace

LayerWndRecPreviewAll::~LayerWndRecPreviewAll()
{
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

void LayerWndRecPreviewAll::create(k6200::RecordPlayer* player, QWidget* parent, const QRect& rect)
{
    loading_ = false;
    player->openPreview();
    player_ = player;
    recordStart_ = fileTimeTicks(player->getStartTime());
    // The shortest selection is one second, as a frame holds one sample of every channel. At 48000
    // Hz that is 48000 frames; the lower limit of 1 rules out an empty selection.
    minLength_ = std::max<int64_t>(player->getFormat().getSampleRate(), 1);
    k6200::RecordStreams& streams = player->streams();
    totalStart_ = zoomStart_ = 0;
    // The ends are inclusive frame indexes: 480000 samples give 479999, and an empty record gives
    // 0.
    totalEnd_ = zoomEnd_ = std::max<int64_t>(streams.totalSamples() - 1, 0);
    // Selects the middle half. For an end of 479999, half is 239999 and quarter 119999, so the
    // selection is 119999 to 359998.
    const int64_t half = (zoomEnd_ - zoomStart_) / 2;
    const int64_t quarter = half / 2;
    selStart_ = zoomStart_ + quarter;
    selEnd_ = selStart_ + half;
    // Short records need widening. With 60000 frames at 48000 Hz the selection is first 14999 to
    // 44998, then ends at 62999, and keepInside() moves it back to 11999 to 59999. A record under
    // one second ends up selected as a whole.
    if (selStart_ + minLength_ > selEnd_)
        selEnd_ = selStart_ + minLength_;
    keepInside(selStart_, selEnd_, zoomStart_, zoomEnd_);
    const int count = streams.traceCount();
    // Plots, titles and colours share one index, the trace number, and must keep the same size:
    // drawInfo() runs over the plots and reads the other two without a check.
    plots_.assign(static_cast<size_t>(count), SignalWindowDynamic());
    for (SignalWindowDynamic& plot : plots_)
        plot.yAxis.setRangeMode(AxisRangeMode::Extent);
    titles_.assign(static_cast<size_t>(count), std::wstring());
    colours_.assign(static_cast<size_t>(count), 0);
    setLayerCount(2);
    mode_ = ModeMarkers;
    setParent(parent);
    // Set after the vectors are filled, because onResize() divides the height by the number of
    // plots.
    setGeometry(rect);
    show();
}

// ---- ranges

void LayerWndRecPreviewAll::keepInside(int64_t& start, int64_t& end, int64_t lower, int64_t upper)
{
    // Shifts the range back inside the limits with its length unchanged: 900 to 1100 within 0 to
    // 999 becomes 799 to 999. Only a range longer than the limits is cut, by the last two lines.
    const int64_t d = end - start;
    if (end > upper) {
        end = upper;
        start = upper - d;
    }
    if (start < lower) {
        start = lower;
        end = lower + d;
    }
    end = std::min(end, upper);
    start = std::max(start, lower);
}

void LayerWndRecPreviewAll::validateRanges()
{
    // The shortest selection accepted here ends at selStart_ + minLength_ - 1, since the end is
    // inclusive. A record with fewer than minLength_ frames cannot pass.
    if (totalStart_ <= zoomStart_ && zoomStart_ <= selStart_ && selStart_ + minLength_ - 1 <= selEnd_
        && selEnd_ <= zoomEnd_ && zoomEnd_ <= totalEnd_)
        return;
    // If the nesting is broken, all ranges fall back to the whole record. The history goes too, as
    // its windows no longer lead up from the current one, and the streams must read the new
    // window.
    zoomStart_ = selStart_ = totalStart_;
    zoomEnd_ = selEnd_ = totalEnd_;
    history_.clear();
    if (player_)
        player_->streams().readRange(0, totalEnd_);
}

bool LayerWndRecPreviewAll::loading() const
{
    return player_ && player_->streams().isBusy();
}

bool LayerWndRecPreviewAll::selectionBlocks(int64_t& first, int64_t& last) const
{
    const k6200::RecordStreams& streams = player_->streams();
    // Uses the player without a check, so create() must have run.
    first = streams.sampleToBlock(selStart_);
    last = streams.sampleToBlock(selEnd_);
    return true;
}

void LayerWndRecPreviewAll::readZoomRange()
{
    player_->streams().readRange(zoomStart_, zoomEnd_);
}

// ---- Y axes of the strips

bool LayerWndRecPreviewAll::canStepY(int mode, VerticalArrow arrow) const
{
    const auto test = yAxisStep(mode, arrow).can;
    // One strip that can step is enough to enable the key; onVerticalArrow() then steps all strips
    // together.
    return std::any_of(plots_.begin(), plots_.end(), [test](const SignalWindowDynamic& p) { return (p.yAxis.*test)(); });
}

// ---- keys

// A pixel's worth of frames, more while the key is held.
int64_t LayerWndRecPreviewAll::markerStep(int repeats) const
{
    // The strips are laid out with the same left and right edge, so the first one gives the width
    // for all.
    const int p = plots_.empty() ? 1 : std::abs(plots_[0].xAxis.spanEnd() - plots_[0].xAxis.spanStart());
    // A window of 0 to 479999 over 800 pixels gives 479999 / 800 = 599 frames. Up to 14 repeats
    // the factor is 1; at 20 it is 10 / 5 + 1 = 3, so the step is 1797. The inner limits avoid a
    // division by zero and a step of 0.
    return std::max<int64_t>((zoomEnd_ - zoomStart_) / std::max(p, 1), 1) * (std::max(repeats - 10, 0) / 5 + 1);
}

// Left moves the selection, zooms in to it, or moves the window towards the start, depending on
// the mode.
void LayerWndRecPreviewAll::onLeft(int repeats)
{
    if (mode_ == ModeMarkers) {
        if (!canMarkersLeft())
            return;
        const int64_t s = markerStep(repeats);
        selStart_ -= s;
        selEnd_ -= s;
        // At the left edge the selection stops with its length kept.
        keepInside(selStart_, selEnd_, zoomStart_, zoomEnd_);
        afterMarkers();
        return;
    }
    // Zooming and moving start a new read, so they wait until the current one is done. Markers
    // need no read and can move meanwhile.
    if (loading())
        return;
    if (mode_ == ModeZoom) {
        if (!canZoomIn())
            return;
        // Remembers the window being left, so that onRight() can zoom out again step by step.
        history_.emplace_back(zoomStart_, zoomEnd_);
        // Window and selection are now equal, so canZoomIn() stays false until the selection is
        // narrower than the window again.
        zoomStart_ = selStart_;
        zoomEnd_ = selEnd_;
        readZoomRange();
    } else {
        if (zoomStart_ <= totalStart_)
            return;
        // Half a window, or what is left before the start. From 1000 to 5000 half would be 2000,
        // but only 1000 remain, so the window becomes 0 to 4000. The selection shifts by the same
        // amount and so stays inside.
        const int64_t d = std::min((zoomEnd_ - zoomStart_) / 2, zoomStart_ - totalStart_);
        zoomStart_ -= d;
        zoomEnd_ -= d;
        selStart_ -= d;
        selEnd_ -= d;
        readZoomRange();
    }
    afterTrace();
}

void LayerWndRecPreviewAll::onRight(int repeats)
{
    if (mode_ == ModeMarkers) {
        if (!canMarkersRight())
            return;
        const int64_t s = markerStep(repeats);
        selStart_ += s;
        // Unlike Left, the end stops at the window edge while the start goes on, so the selection
        // shrinks there. With a window end of 999 and a step of 50, 700 to 990 becomes 750 to 999.
        selEnd_ = std::min(selEnd_ + s, zoomEnd_);
        // Ends that shrinking at the minimum length by pulling the start back.
        if (selStart_ + minLength_ > selEnd_)
            selStart_ = selEnd_ - minLength_;
        keepInside(selStart_, selEnd_, zoomStart_, zoomEnd_);
        afterMarkers();
        return;
    }
    if (loading())
        return;
    if (mode_ == ModeZoom) {
        if (!canZoomOut())
            return;
        std::pair<int64_t, int64_t> taken { totalStart_, totalEnd_ };
        const bool had = !history_.empty();
        if (had) {
            taken = history_.back();
            history_.pop_back();
        }
        // Only the width of the stored window is used, centred on the current one, because the
        // window may have been moved since. With 3000 to 4000 shown and 2000 to 6000 stored, the
        // centre is 3500 and the new window 1500 to 5500. Once the last entry is taken, or if
        // there was none, the whole record is shown.
        if (had && !history_.empty()) {
            const int64_t w = taken.second - taken.first;
            int64_t start = std::max(zoomStart_ + (zoomEnd_ - zoomStart_) / 2 - w / 2, totalStart_);
            zoomStart_ = start;
            // Near the end of the record the window is cut and can be narrower than the stored
            // one.
            zoomEnd_ = std::min(start + w, totalEnd_);
        } else {
            zoomStart_ = totalStart_;
            zoomEnd_ = totalEnd_;
        }
        readZoomRange();
    } else {
        if (zoomEnd_ >= totalEnd_)
            return;
        // Mirror of the move in onLeft(): half a window, or what is left before the end.
        const int64_t d = std::min((zoomEnd_ - zoomStart_) / 2, totalEnd_ - zoomEnd_);
        zoomStart_ += d;
        zoomEnd_ += d;
        selStart_ += d;
        selEnd_ += d;
        readZoomRange();
    }
    afterTrace();
}

void LayerWndRecPreviewAll::onUp(int repeats)
{
    onVerticalArrow(VerticalArrow::Up, repeats);
}

void LayerWndRecPreviewAll::onDown(int repeats)
{
    onVerticalArrow(VerticalArrow::Down, repeats);
}

// Up shortens the selection, zooms the Y axes out or moves them up; Down the opposite.
void LayerWndRecPreviewAll::onVerticalArrow(VerticalArrow arrow, int repeats)
{
    const bool up = arrow == VerticalArrow::Up;
    if (mode_ == ModeMarkers) {
        if (!(up ? canShorten() : canLengthen()))
            return;
        const int64_t s = markerStep(repeats);
        // Only the end marker moves. Up stops at the minimum length, Down at the end of the
        // window.
        selEnd_ = up ? std::max(selEnd_ - s, selStart_ + minLength_) : std::min(selEnd_ + s, zoomEnd_);
        afterMarkers();
        return;
    }
    if (!canStepY(mode_, arrow))
        return;
    const auto apply = yAxisStep(mode_, arrow).apply;
    for (SignalWindowDynamic& plot : plots_)
        (plot.yAxis.*apply)();
    afterTrace();
}

void LayerWndRecPreviewAll::afterMarkers()
{
    // Checked before drawing, so that the markers and times shown belong to valid ranges.
    validateRanges();
    drawInfo();
    update();
}

void LayerWndRecPreviewAll::afterTrace()
{
    validateRanges();
    // Must come before drawInfo(), which places the markers on the X range and prints the titles
    // and colours set here.
    drawAll();
    drawInfo();
    update();
}

// A mode is usable if at least one of its four arrows would do something. The conditions are those
// that updateSoftKeys() uses to enable the keys, and the two have to change together.
bool LayerWndRecPreviewAll::modeUsable(int mode) const
{
    switch (mode) {
    case ModeMarkers:
        return canMarkersLeft() || canMarkersRight() || canShorten() || canLengthen();
    case ModeZoom:
        return canZoomIn() || canZoomOut() || canStepY(mode, VerticalArrow::Up) || canStepY(mode, VerticalArrow::Down);
    default:
        return zoomStart_ > totalStart_ || zoomEnd_ < totalEnd_ || canStepY(mode, VerticalArrow::Up)
            || canStepY(mode, VerticalArrow::Down);
    }
}

void LayerWndRecPreviewAll::nextArrowMode()
{
    int mode = mode_;
    // Skips modes without a working arrow: from mode 0 with zoom unusable it goes on to 2. The
    // loop ends at the latest when it is back at the current mode, which then stays.
    do {
        mode = (mode + 1) % 3;
    } while (mode != mode_ && !modeUsable(mode));
    mode_ = mode;
}

// Nothing in this class calls it, so the keys show the ranges and the mode as they were at the
// last call.
void LayerWndRecPreviewAll::updateSoftKeys()
{
    SoftKeyBar& bar = SoftKeyBar::normal();
    BtnWindows& captions = BtnWindows::instance();
    captions.setKeyCaptionsVisible(true);
    bar.setKeyEnabled(F10Key, false);
    bar.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.ArrowSwitch, true);
    // Saving a selection is offered only when it leaves out some part of the record.
    bar.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.SaveSelectionAs, selStart_ > totalStart_ || selEnd_ < totalEnd_);
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    // Each branch of the switch sets both pointers, default included. A new mode must do so as
    // well, since they are dereferenced below.
    const LocalizedText* first = nullptr;
    const LocalizedText* second = nullptr;
    switch (mode_) {
    case ModeMarkers:
        left = canMarkersLeft();
        right = canMarkersRight();
        up = canShorten();
        down = canLengthen();
        first = &GraphTexts.Cursor;
        second = &GraphTexts.Length;
        break;
    case ModeZoom:
        left = canZoomIn();
        right = canZoomOut();
        up = canStepY(mode_, VerticalArrow::Up);
        down = canStepY(mode_, VerticalArrow::Down);
        first = &GraphTexts.ZoomX;
        second = &GraphTexts.ZoomY;
        break;
    default:
        left = zoomStart_ > totalStart_;
        right = zoomEnd_ < totalEnd_;
        up = canStepY(mode_, VerticalArrow::Up);
        down = canStepY(mode_, VerticalArrow::Down);
        first = &GraphTexts.MoveX;
        second = &GraphTexts.MoveY;
        break;
    }
    bar.setKeyText(LeftKey, KeyPictureId::Left, L"", left);
    bar.setKeyText(RightKey, KeyPictureId::Right, L"", right);
    // In the marker mode Up and Down shift the end marker left and right, so they carry those
    // arrow pictures.
    const bool markers = mode_ == ModeMarkers;
    bar.setKeyText(UpKey, markers ? KeyPictureId::Left : KeyPictureId::Up, L"", up);
    bar.setKeyText(DownKey, markers ? KeyPictureId::Right : KeyPictureId::Down, L"", down);
    captions.setFirstKeyCaption(left || right ? first->str() : std::wstring());
    captions.setSecondKeyCaption(up || down ? second->str() : std::wstring());
}

// ---- mouse

int64_t LayerWndRecPreviewAll::frameAt(int x, int y) const
{
    // Stays -1 if the point is in no strip, which setMarkerAt() takes as a sign to do nothing.
    int64_t frame = -1;
    for (const SignalWindowDynamic& plot : plots_) {
        const PixelRect& r = plot.plotRect;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom || r.right == r.left)
            continue;
        // Linear from the strip's left edge to its right: in a strip from 5 to 805 with a window
        // of 1000 to 9000, x = 205 gives 1000 + 200 * 8000 / 800 = 3000. The vertical position
        // only decides whether a strip was hit.
        const double f = zoomStart_ + static_cast<double>(x - r.left) * static_cast<double>(zoomEnd_ - zoomStart_) / (r.right - r.left);
        frame = std::min(static_cast<int64_t>(f), zoomEnd_);
    }
    return frame;
}

void LayerWndRecPreviewAll::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int64_t f = frameAt(event->position().toPoint().x(), event->position().toPoint().y());
    // The nearer marker is chosen at the press and kept for the whole drag, so the markers do not
    // swap roles midway. At equal distance the end marker is taken.
    movingStart_ = std::llabs(f - selStart_) < std::llabs(f - selEnd_);
    setMarkerAt(f);
}

void LayerWndRecPreviewAll::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        setMarkerAt(frameAt(event->position().toPoint().x(), event->position().toPoint().y()));
}

void LayerWndRecPreviewAll::setMarkerAt(int64_t frame)
{
    if (frame < 0)
        return;
    if (movingStart_) {
        // Dragging the start carries the whole selection along, up to the end of the window;
        // dragging the end changes the length.
        const int64_t length = selEnd_ - selStart_;
        selStart_ = frame;
        selEnd_ = std::min(frame + length, zoomEnd_);
    } else {
        // The smallest end that validateRanges() accepts for this start.
        selEnd_ = std::max(frame, selStart_ + minLength_ - 1);
    }
    keepInside(selStart_, selEnd_, zoomStart_, zoomEnd_);
    afterMarkers();
}

// ---- drawing

void LayerWndRecPreviewAll::refresh()
{
    drawAll();
    drawInfo();
    update();
}

void LayerWndRecPreviewAll::onResize()
{
    const int labelHeight = measure().height(GraphFont::Label);
    infoRect_ = { inset, 0, width() - inset, labelHeight };
    const int count = static_cast<int>(plots_.size());
    if (count > 0) {
        // The strips share the height under the info line. With 400 pixels, a line of 16 and 4
        // strips, each gets (400 - 16 - 5) / 4 = 94 rows: 16 to 109, 110 to 203 and so on. The
        // remainder of the division stays free at the bottom.
        const int h = (height() - infoRect_.bottom - inset) / count;
        for (int i = 0; i < count; ++i) {
            const PixelRect strip { inset, infoRect_.bottom + i * h, width() - inset, infoRect_.bottom + i * h + h - 1 };
            plots_[static_cast<size_t>(i)].layout(measure(), strip, 1, false);
        }
    }
    drawAll();
    drawInfo();
}

void LayerWndRecPreviewAll::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_)
        return;
    drawAll();
    drawInfo();
    update();
}

void LayerWndRecPreviewAll::drawAll()
{
    if (!player_ || plots_.empty() || layer(0).isNull())
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    Canvas& canvas = beginLayer(0);
    canvas.fillRect({ 0, 0, width(), height() }, scheme[ColourScheme::Background]);
    k6200::RecordStreams& streams = player_->streams();
    // Read before publish(), so that a read ending in between leaves the timer running for one
    // more draw with the final points.
    loading_ = streams.isBusy();
    const int n = streams.publish();
    for (size_t i = 0; i < plots_.size(); ++i) {
        const k6200::ChannelTrace* trace = streams.getTrace(static_cast<int32_t>(i));
        if (!trace)
            continue;
        SignalWindowDynamic& plot = plots_[i];
        if (trace->kind == k6200::TraceTacho) {
            colours_[i] = scheme[ColourScheme::Tacho];
            // Title and colour are set even without points, so drawInfo() can label the strips
            // while nothing has been read yet. The plain assignment also drops the range text that
            // the previous draw appended.
            titles_[i] = CommonTexts.Speed.str() + L" ";
        } else {
            colours_[i] = scheme[static_cast<ColourScheme::Graph>(ColourScheme::Signal1 + static_cast<size_t>(trace->channel % 4))];
            titles_[i] = trace->kind == k6200::TraceDC ? dcChannelTextOfUnit(trace->channel, 0) : acChannelTextOfUnit(trace->channel, 0);
        }
        if (n <= 0)
            continue;
        // Covers all points of the window, published or not, so the curve fills up from the left
        // while the streams read.
        plot.xAxis.setUserRange(0, static_cast<double>(std::max<int64_t>(streams.points(), 1) - 1));
        // n is above 0 here; with an empty range the iterator could not be dereferenced.
        const auto lowest = *std::min_element(trace->publishedMinima.begin(), trace->publishedMinima.begin() + n);
        const auto highest = *std::max_element(trace->publishedMaxima.begin(), trace->publishedMaxima.begin() + n);
        // The extent only grows over the life of the strip, so zooming in keeps the scale.
        plot.yAxis.setDataRange(lowest, highest);
        double factor = 1.0;
        double offset = 0.0;
        std::wstring unit;
        player_->traceScale(static_cast<int32_t>(i), factor, offset, unit);
        plot.yAxis.setUnitFactor(factor);
        plot.yAxis.setUnitOffset(factor != 0.0 ? offset / factor : 0.0);
        titles_[i] += L"(" + graphValueText(plot.yAxis.shownRange().low) + L"; " + graphValueText(plot.yAxis.shownRange().high)
            + L")" + unit;
        plot.selectPlotClip(canvas);
        plot.drawMinMaxEnvelope(
            canvas, { colours_[i], 1, PenStyle::Solid }, trace->publishedMinima.data(), trace->publishedMaxima.data(), 0, n - 1);
        // The pulse marks belong to the streams and not to one trace, so the same marks appear in
        // every strip.
        plot.drawFlagMarks(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, streams.pulseMarks().published.data(), 0, n - 1);
        plot.clearClip(canvas);
    }
    if (!loading_ && !streams.errorText().empty()) {
        canvas.setFont(GraphFont::Axis);
        canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
        canvas.textInRect({ 0, 0, width(), height() }, L"No Preview - " + streams.errorText(), TextAlign::HCentre | TextAlign::VCentre);
    }
    const uint32_t frame = scheme[ColourScheme::GraphNotSelected];
    canvas.fillRect({ 0, 0, width(), allPreviewsFrameWidth }, frame);
    canvas.fillRect({ 0, height() - allPreviewsFrameWidth, width(), height() }, frame);
    canvas.fillRect({ 0, 0, allPreviewsFrameWidth, height() }, frame);
    canvas.fillRect({ width() - allPreviewsFrameWidth, 0, width(), height() }, frame);
    endLayer();
    // Starts one timer at most and stops it as soon as a draw finds the streams idle.
    if (loading_ && timer_ == 0) {
        timer_ = startTimer(allPreviewsLoadingRedrawMs);
    } else if (!loading_ && timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void LayerWndRecPreviewAll::drawInfo()
{
    if (!player_ || plots_.empty() || layer(1).isNull())
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    Canvas& canvas = beginLayer(1);
    const k6200::RecordStreams& streams = player_->streams();
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t length = 0;
    streams.sampleTimes(selStart_, selEnd_, startTime, endTime, length);
    // The selection start is a time from the beginning of the record; adding the record's own
    // start time gives the clock time in brackets.
    cursorLine_ = GraphTexts.Cursor.str() + L": " + durationMsText(startTime) + L" ("
        + fileTimeText(fileTimeFromTicks(recordStart_ + startTime)) + L")";
    canvas.setFont(GraphFont::Label);
    canvas.setTextColour(scheme[ColourScheme::TextSelected]);
    canvas.setTextBackground(false);
    canvas.textInRect(infoRect_, cursorLine_, TextAlign::Left | TextAlign::Top);
    canvas.textInRect(infoRect_, GraphTexts.Length.str() + L": " + durationMsText(length), TextAlign::Right | TextAlign::Top);
    const SignalWindowDynamic& firstPlot = plots_.front();
    const SignalWindowDynamic& lastPlot = plots_.back();
    // Frames are first turned into preview points, the unit of the X axis. The first strip's
    // pixels hold for all strips, as they share the same left and right edge and the same X range.
    const int a = firstPlot.xPixel(static_cast<double>(streams.sampleToPoint(selStart_)));
    const int b = firstPlot.xPixel(static_cast<double>(streams.sampleToPoint(selEnd_)));
    canvas.setPen({ scheme[ColourScheme::Cursor], 1, PenStyle::Solid });
    // One line path joins the markers: up at the start through all strips, across the top of the
    // first, and down at the end.
    canvas.moveTo(a, lastPlot.plotRect.bottom);
    canvas.lineTo(a, firstPlot.plotRect.top);
    canvas.lineTo(b, firstPlot.plotRect.top);
    canvas.lineTo(b, lastPlot.plotRect.bottom + 1);
    canvas.setFont(GraphFont::Label);
    // The titles are drawn after the markers, on a filled background, so that a marker line does
    // not run through the text.
    for (size_t i = 0; i < plots_.size(); ++i) {
        canvas.setTextColour(colours_[i]);
        canvas.setTextBackground(true, scheme[ColourScheme::Background]);
        plots_[i].drawTextLine(canvas, titles_[i], 0);
    }
    canvas.setTextBackground(false);
    endLayer();
}
