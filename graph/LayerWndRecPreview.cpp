/*
 * Shows one channel of a record as a min/max curve with a play cursor, and lets the arrow keys
 * move both. The channel and position live in the player, not here: a key handler changes the
 * player, then redraws the layers from what the player reports. Whether the record is being
 * replayed decides what Left and Right mean, and the soft keys follow the same test. The trace has
 * to be drawn before the info, because the cursor is placed on the X range that the trace set up.
 */
#include "graph/LayerWndRecPreview.h"

#include <QTimerEvent>

#include <algorithm>

#include "core/records/RecordPlayer.h"
#include "device/audio/AudioOutput.h"
#include "text/format/ChannelText.h"
#include "text/format/DateText.h"
#include "text/format/NumberText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/GraphTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"

using namespace softkeys;

namespace {

constexpr int previewLoadingRedrawMs = 500;
constexpr int previewFrameWidth = 3;

// The tacho has a colour of its own; other channels cycle through four signal colours, so channel
// 5 gives 5 % 4 = 1 and shares its colour with channel 1.
uint32_t channelColour(const ColourScheme& scheme, const k6200::ChannelTrace& trace)
{
    if (trace.kind == k6200::TraceTacho)
        return scheme[ColourScheme::Tacho];
    return scheme[static_cast<ColourScheme::Graph>(ColourScheme::Signal1 + static_cast<size_t>(trace.channel % 4))];
}

} // namespace

LayerWndRecPreview::LayerWndRecPreview()
{
    setLayerCount(2);
}

LayerWndRecPreview::~LayerWndRecPreview()
{
    // The captions belong to a shared instance that outlives this layer, so they would stay on
    // screen if they were not hidden here.
    BtnWindows::instance().setKeyCaptionsVisible(false);
}

// The player is kept as a plain pointer and not deleted here, so it must outlive the layer's use
// of it. It is stored before the geometry is set, because the drawing that a resize starts returns
// at once without a player.
void LayerWndRecPreview::create(k6200::RecordPlayer* player, QWidget* parent, const QRect& rect)
{
    player->openPreview();
    player_ = player;
    // Read once and used as the upper limit for stepping. A negative last block becomes 0, which
    // leaves the range 0 to 0 and no step in either direction.
    lastBlock_ = std::max<int64_t>(player->getLastBlock(), 0);
    plot_.yAxis.setRangeMode(AxisRangeMode::Extent);
    setParent(parent);
    setGeometry(rect);
    show();
}

// No player counts as replaying. Callers rely on this: once past the test they use player_ without
// checking it again.
bool LayerWndRecPreview::replaying() const
{
    return !player_ || !player_->isPositionEditable();
}

void LayerWndRecPreview::setActive(bool active, bool focused)
{
    if (active == active_ && focused == focused_)
        return;
    active_ = active;
    focused_ = focused;
    if (active_ && focused_)
        updateSoftKeys();
    // The frame colour that shows the focus is part of layer 0, so a change of focus needs the
    // trace layer drawn again as well.
    drawPreview();
    drawInfo();
    update();
}

// Leaves layer 0 as it is, which is enough when only the position or the times changed. A new
// trace or colour scheme needs refreshAll().
void LayerWndRecPreview::refresh()
{
    if (active_)
        updateSoftKeys();
    drawInfo();
    update();
}

void LayerWndRecPreview::refreshAll()
{
    if (active_)
        updateSoftKeys();
    drawPreview();
    drawInfo();
    update();
}

// ---- keys

bool LayerWndRecPreview::canStepBack() const
{
    // During a replay the answer depends on the output gain instead of the position: back is
    // possible below 100, forward above -50. step() itself changes nothing in that state.
    if (replaying())
        return AudioOutput::gain() < 100;
    return player_->getPosition() > 0;
}

bool LayerWndRecPreview::canStepForward() const
{
    if (replaying())
        return AudioOutput::gain() > -50;
    return player_->getPosition() < lastBlock_;
}

bool LayerWndRecPreview::hasPreviousChannel() const
{
    return player_ && player_->getChannel() != 0;
}

bool LayerWndRecPreview::hasNextChannel() const
{
    // Channels count from 0, so with 4 traces channel 3 is the last one: 3 + 1 < 4 is false.
    return player_ && player_->getChannel() + 1 < player_->streams().traceCount();
}

void LayerWndRecPreview::stepBack(int repeats)
{
    step(repeats, false);
}

void LayerWndRecPreview::stepForward(int repeats)
{
    step(repeats, true);
}

void LayerWndRecPreview::step(int repeats, bool forward)
{
    if (replaying())
        return;
    const int position = static_cast<int>(player_->getPosition());
    const int last = static_cast<int>(lastBlock_);
    // At either end there is nothing to move, so the player is not touched and nothing is redrawn.
    if (forward ? position >= last : position <= 0)
        return;
    // One pixel's worth of blocks per step, more while the key is held.
    const int next = forward ? plot_.nextCursorIndex(nullptr, 0, last, position, 0, last, repeats, true, false)
                             : plot_.previousCursorIndex(nullptr, 0, last, position, 0, last, repeats, true, false);
    player_->setPosition(next);
    drawPreview();
    drawInfo();
    update();
}

void LayerWndRecPreview::previousChannel()
{
    if (!hasPreviousChannel())
        return;
    player_->previousChannel();
    drawPreview();
    drawInfo();
    update();
}

void LayerWndRecPreview::nextChannel()
{
    if (!hasNextChannel())
        return;
    player_->nextChannel();
    drawPreview();
    drawInfo();
    update();
}

// Up and Down share the second caption, Left and Right the first. A caption is emptied when
// neither of its two keys can do anything.
void LayerWndRecPreview::updateSoftKeys()
{
    SoftKeyBar& bar = SoftKeyBar::normal();
    BtnWindows& captions = BtnWindows::instance();
    captions.setKeyCaptionsVisible(true);
    const bool up = hasPreviousChannel();
    const bool down = hasNextChannel();
    bar.setKeyText(UpKey, KeyPictureId::Up, L"", up);
    bar.setKeyText(DownKey, KeyPictureId::Down, L"", down);
    captions.setSecondKeyCaption(up || down ? GraphTexts.SelectChannel.str() : std::wstring());
    // During a replay Left and Right keep the state they have and only their caption is cleared.
    // Returning here also keeps a missing player from being used below.
    if (replaying()) {
        captions.setFirstKeyCaptionHalves(L"", L"");
        return;
    }
    const bool left = player_->getPosition() > 0;
    const bool right = player_->getPosition() < lastBlock_;
    bar.setKeyText(LeftKey, KeyPictureId::Left, L"", left);
    bar.setKeyText(RightKey, KeyPictureId::Right, L"", right);
    captions.setFirstKeyCaption(left || right ? GraphTexts.Cursor.str() : std::wstring());
}

// ---- drawing

void LayerWndRecPreview::onResize()
{
    const int inset = 5;
    infoRect_ = { inset, inset, width() - inset, height() - inset };
    // The inset of 5 keeps the text clear of the 3 pixel frame. The plot starts one text line
    // lower, so the title and times do not cover the curve: with a text height of 14 it begins at
    // 5 + 14 = 19.
    const PixelRect plotRect { infoRect_.left, infoRect_.top + measure().height(GraphFont::Axis), infoRect_.right,
        infoRect_.bottom };
    plot_.layout(measure(), plotRect, 0, false);
    drawPreview();
    drawInfo();
}

void LayerWndRecPreview::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_)
        return;
    drawPreview();
    drawInfo();
    update();
}

void LayerWndRecPreview::drawPreview()
{
    if (!player_ || layer(0).isNull())
        return;
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    Canvas& canvas = beginLayer(0);
    canvas.fillRect({ 0, 0, width(), height() }, scheme[ColourScheme::Background]);
    k6200::RecordStreams& streams = player_->streams();
    // Asked before publish() on purpose. If reading ends between the two calls, loading is still
    // true and the timer runs once more, which draws the last points. The other way round, the
    // timer could stop with those points never shown.
    const bool loading = streams.isBusy();
    const int n = streams.publish();
    const k6200::ChannelTrace* trace = player_->getCurrentTrace();
    title_.clear();
    if (trace) {
        std::wstring channelName;
        if (trace->kind == k6200::TraceTacho)
            channelName = CommonTexts.Speed;
        else if (trace->kind == k6200::TraceDC)
            channelName = dcChannelTextOfUnit(trace->channel, 0);
        else
            channelName = acChannelTextOfUnit(trace->channel, 0);
        title_ = player_->name + L" - " + channelName + L" ";
        // The first n entries of the published arrays are used below. With n = 0 there is no
        // minimum to take, so only the channel name is shown.
        if (n > 0) {
            const int points = static_cast<int>(std::max<int64_t>(streams.points(), 1));
            // The axis spans the whole record, not just what has been read, so the curve grows
            // from the left. With 800 points and 200 published, the range is 0 to 799 and a
            // quarter of the width is filled.
            plot_.xAxis.setUserRange(0, points - 1);
            const auto lowest = *std::min_element(trace->publishedMinima.begin(), trace->publishedMinima.begin() + n);
            const auto highest = *std::max_element(trace->publishedMaxima.begin(), trace->publishedMaxima.begin() + n);
            // Drops the extent of the channel shown before; otherwise a quiet channel would keep
            // the scale of a loud one.
            plot_.yAxis.resetDataExtent();
            plot_.yAxis.setDataRange(lowest, highest);
            double factor = 1.0;
            double offset = 0.0;
            std::wstring unit;
            player_->currentTraceScale(factor, offset, unit);
            plot_.yAxis.setUnitFactor(factor);
            // The axis takes the offset divided by the factor: offset 10 with factor 2 is passed
            // as 5. A factor of 0 gives offset 0 instead of a division by zero.
            plot_.yAxis.setUnitOffset(factor != 0.0 ? offset / factor : 0.0);
            title_ += L"(" + graphValueText(plot_.yAxis.shownRange().low) + L"; "
                + graphValueText(plot_.yAxis.shownRange().high) + L")" + unit;
            plot_.selectPlotClip(canvas);
            plot_.drawMinMaxEnvelope(canvas, { channelColour(scheme, *trace), 1, PenStyle::Solid },
                trace->publishedMinima.data(), trace->publishedMaxima.data(), 0, n - 1);
            plot_.clearClip(canvas);
        }
    }
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setTextBackground(true, scheme[ColourScheme::Background]);
    canvas.textInRect(infoRect_, title_, TextAlign::Left | TextAlign::Top);
    canvas.setTextBackground(false);
    // An error is shown only once the streams are idle.
    if (!loading && !streams.errorText().empty())
        plot_.drawTitle(canvas, L"No Preview - " + streams.errorText());
    const uint32_t frame = active_ && focused_ ? scheme[ColourScheme::GraphSelected] : scheme[ColourScheme::GraphNotSelected];
    canvas.fillRect({ 0, 0, width(), previewFrameWidth }, frame);
    canvas.fillRect({ 0, height() - previewFrameWidth, width(), height() }, frame);
    canvas.fillRect({ 0, 0, previewFrameWidth, height() }, frame);
    canvas.fillRect({ width() - previewFrameWidth, 0, width(), height() }, frame);
    endLayer();
    // timer_ is 0 while no timer runs. Starting only from 0 prevents a second timer, whose
    // predecessor's id would be lost and could no longer be stopped.
    if (loading && timer_ == 0)
        timer_ = startTimer(previewLoadingRedrawMs);
    else if (!loading && timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void LayerWndRecPreview::drawInfo()
{
    if (!player_ || layer(1).isNull())
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    Canvas& canvas = beginLayer(1);
    k6200::RecordStreams& streams = player_->streams();
    // At least 1, so that the upper limit of the clamp below never falls under its lower limit 0.
    const int64_t points = std::max<int64_t>(streams.points(), 1);
    // The player counts in blocks, the X axis in preview points, so the position is converted
    // before the cursor is drawn.
    const int64_t index = std::clamp<int64_t>(streams.blockToPoint(player_->getPosition()), 0, points - 1);
    plot_.selectPlotClip(canvas);
    plot_.drawCursorLine(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, static_cast<double>(index));
    plot_.clearClip(canvas);
    info_ = durationText(player_->getPositionTicks()) + L" / " + durationText(player_->getDurationTicks());
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setTextBackground(true, scheme[ColourScheme::Background]);
    canvas.textInRect(infoRect_, info_, TextAlign::Right | TextAlign::Top);
    endLayer();
}
