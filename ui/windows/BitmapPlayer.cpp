/*
 * Loads a folder's pictures into memory and steps through them on a Qt timer, painting the current
 * one scaled. The order of calls matters: load() resets the scale, fitInto() then sets it, and
 * centreAt() or placeBottomRightAt() gives the widget its size from it and shows it. play() and
 * stop() go back to the first picture, and timerEvent() moves current_ on. paintEvent() chooses
 * between the current picture and the prepared disabled one by the widget's enabled state.
 */
#include "ui/windows/BitmapPlayer.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

#include "core/log/Log.h"
#include "platform/FsPath.h"
#include "ui/model/BitmapFrames.h"
#include "ui/model/BitmapPlacement.h"

BitmapPlayer::BitmapPlayer(QWidget* parent)
    : QWidget(parent)
{
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

BitmapPlayer::~BitmapPlayer() = default;

bool BitmapPlayer::load(const std::wstring& folder, int heightLimit, bool makeDisabled)
{
    // The old pictures go first, so a failed load leaves the player empty instead of showing the
    // previous sequence.
    clearFrames();
    current_ = 0;
    scale_ = 1.0;
    const std::wstring sizeFolder = findSizeFolder(folder, heightLimit);
    if (sizeFolder.empty()) {
        Log::instance().print(0, L"Loading bitmaps ERROR path empty");
        return false;
    }
    for (const std::wstring& file : frameFiles(sizeFolder)) {
        auto frame = std::make_unique<BitmapImage>();
        // A file that does not load is logged and skipped, so the sequence can be shorter than the
        // folder's list. The load fails only if nothing is left.
        if (frame->loadBmp(platform::fsPath(file))) {
            frames_.push_back(std::move(frame));
        } else {
            Log::instance().print(0, L"Loading bitmaps ERROR load from file %s", file);
        }
    }
    if (frames_.empty()) {
        Log::instance().print(0, L"Loading bitmaps ERROR no bitmaps");
        return false;
    }
    if (makeDisabled) {
        makeDisabledImage();
    }
    return true;
}

void BitmapPlayer::clearFrames()
{
    // The timer stops before the pictures go, so no tick is left to step through an empty list.
    stopTimer();
    disabledReady_ = false;
    disabled_.release();
    frames_.clear();
}

void BitmapPlayer::makeDisabledImage()
{
    disabledReady_ = false;
    if (frames_.empty()) {
        return;
    }
    const BitmapImage& first = *frames_.front();
    const QSize size = first.size();
    const int w = size.width();
    const int h = size.height();
    // The colours are copied into one plane per channel, row by row, because blurredPixel() takes
    // whole planes and a position. The index is y * w + x: in a picture 10 wide, pixel (3, 2) is
    // at 23.
    std::vector<uint8_t> red(static_cast<size_t>(w) * h);
    std::vector<uint8_t> green(red.size());
    std::vector<uint8_t> blue(red.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t colour = first.getPixel(x, y);
            const size_t i = static_cast<size_t>(y) * w + x;
            // Red sits in the lowest byte: 0x00C08040 splits into red 0x40, green 0x80 and blue
            // 0xC0.
            red[i] = colour & 0xFF;
            green[i] = (colour >> 8) & 0xFF;
            blue[i] = (colour >> 16) & 0xFF;
        }
    }
    if (!disabled_.create(w, h)) {
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            disabled_.setPixel(x, y, blurredPixel(x, y, red.data(), green.data(), blue.data(), w, h));
        }
    }
    // Set last, so that a failed create() leaves the flag false and a disabled player paints just
    // its outline.
    disabledReady_ = true;
}

void BitmapPlayer::stopTimer()
{
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
}

void BitmapPlayer::play(bool backward, int periodMs)
{
    // A running timer is ended first, so a second play() restarts the sequence with the new period
    // and does not leave two timers going.
    stopTimer();
    current_ = 0;
    backward_ = backward;
    if (isEnabled() && !frames_.empty()) {
        timer_ = startTimer(periodMs);
    }
    update();
}

void BitmapPlayer::stop()
{
    stopTimer();
    current_ = 0;
    update();
}

QSize BitmapPlayer::frameSize() const
{
    // The first picture stands for the whole sequence.
    return frames_.empty() ? QSize(0, 0) : frames_.front()->size() * scale_;
}

void BitmapPlayer::fitInto(QSize room)
{
    // Measured on the unscaled picture, so repeated calls do not build on each other. The smaller
    // ratio wins: a 100 x 80 picture in a 300 x 160 room gives 3.0 and 2.0, so it is shown at 200
    // x 160. The widget keeps its old size until it is placed again.
    const QSize own = frames_.empty() ? QSize() : frames_.front()->size();
    scale_ = own.isEmpty() || room.isEmpty()
        ? 1.0
        : std::min(static_cast<double>(room.width()) / own.width(), static_cast<double>(room.height()) / own.height());
}

void BitmapPlayer::centreAt(int x, int y)
{
    const QSize size = frameSize();
    const WindowPlacement place = placeCentredAt({ size.width(), size.height() }, x, y);
    setGeometry(place.left, place.top, place.width, place.height);
    show();
}

void BitmapPlayer::placeBottomRightAt(int x, int y)
{
    const QSize size = frameSize();
    const WindowPlacement place = placeEndingAt({ size.width(), size.height() }, x, y);
    setGeometry(place.left, place.top, place.width, place.height);
    show();
}

void BitmapPlayer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_ || frames_.empty()) {
        QWidget::timerEvent(event);
        return;
    }
    const int count = frameCount();
    if (backward_) {
        // Both directions wrap. With 4 pictures, backward goes from 0 to 4 - 1 = 3, and forward
        // goes from 3 to 0.
        current_ = (current_ == 0 ? count : current_) - 1;
    } else {
        current_ = current_ + 1 >= count ? 0 : current_ + 1;
    }
    update();
}

void BitmapPlayer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Just the look changes here: a timer already running keeps advancing current_ behind the
        // disabled picture.
        update();
    }
}

void BitmapPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (scale_ != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale_, scale_);
    }
    // Guards against an empty list, and against an index left over from a longer one.
    if (current_ < frameCount()) {
        if (isEnabled()) {
            frames_[static_cast<size_t>(current_)]->drawTo(painter, 0, 0);
        } else if (disabledReady_) {
            disabled_.drawTo(painter, 0, 0);
        }
    }
    // The outline is drawn in widget pixels; under the scale it would get thicker or thinner and
    // miss the edges.
    painter.resetTransform();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
