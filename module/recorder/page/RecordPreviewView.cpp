/*
 * Draws the minimum and maximum of a record's channels as vertical lines, one strip per trace, and
 * keeps up with a reader that is still loading. publish() gives the number of points ready to
 * draw, which is kept in points_ for the next paint. A timer repeats this while the reader is busy
 * and ends itself once loading is over; refresh() does the same on request.
 */
#include "module/recorder/page/RecordPreviewView.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

#include "core/records/RecordPlayer.h"
#include "core/util/Printf.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int loadRedrawMs = 100;

} // namespace

RecordPreviewView::RecordPreviewView(k6200::RecordPlayer& player, QWidget* parent, const QRect& area)
    : QWidget(parent)
    , player_(player)
{
    setGeometry(area);
    points_ = player_.streams().publish();
    // A record that is loaded already needs no timer, as the points just published are complete.
    if (player_.streams().isBusy()) {
        loadTimer_ = startTimer(loadRedrawMs);
    }
    show();
}

bool RecordPreviewView::selection(int64_t& first, int64_t& last) const
{
    const int64_t blocks = player_.getBlockCount();
    first = 0;
    // The last block is included: 8 blocks give 0 to 7. An empty record gives last = -1 and the
    // result false, so callers must look at the result first.
    last = blocks - 1;
    return blocks > 0;
}

void RecordPreviewView::refresh()
{
    points_ = player_.streams().publish();
    update();
}

void RecordPreviewView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != loadTimer_) {
        return;
    }
    // Asked before the refresh on purpose. If the reader finishes in between, the timer runs once
    // more and fetches the last points; asked afterwards, those could be missed.
    const bool loading = player_.streams().isBusy();
    refresh();
    if (!loading) {
        killTimer(loadTimer_);
        loadTimer_ = 0;
    }
}

void RecordPreviewView::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::White)));
    painter.setFont(resources.font(GuiFont::SmallDialog));
    const k6200::RecordStreams& streams = player_.streams();
    const int traces = streams.traceCount();
    for (int t = 0; t < traces; ++t) {
        const k6200::ChannelTrace* trace = streams.getTrace(t);
        const QRect strip(2, 2 + t * (height() - 4) / traces, width() - 4, (height() - 4) / traces - 2);
        painter.setPen(toQColor(resources.colour(FixedColour::Black)));
        painter.drawRect(strip);
        // The frame is drawn already, so a missing trace leaves an empty strip and the others keep
        // their places.
        if (trace == nullptr) {
            continue;
        }
        const int n = std::min<int32_t>(points_, k6200::previewPointCount);
        if (n < 1) {
            continue;
        }
        // The scale comes from the points loaded so far, so a curve may change its height while
        // more arrive.
        const auto low = std::min_element(trace->publishedMinima.begin(), trace->publishedMinima.begin() + n);
        const auto high = std::max_element(trace->publishedMaxima.begin(), trace->publishedMaxima.begin() + n);
        const double span = *high - *low;
        // A flat trace has no span to divide by and draws no line.
        if (span <= 0.0) {
            continue;
        }
        painter.setPen(toQColor(resources.colour(FixedColour::Blue)));
        for (int p = 0; p < n; ++p) {
            // Spreads n points over the inner width: with a strip 202 wide and 100 points, a point
            // lies every 2 pixels.
            const int x = strip.left() + 1 + p * (strip.width() - 2) / n;
            // Maps low to the bottom edge and high to height - 2 above it: from -1 to 1 in a strip
            // 102 high, 0 lies 50 pixels up.
            const auto y = [&](double v) { return strip.bottom() - static_cast<int>((v - *low) * (strip.height() - 2) / span); };
            painter.drawLine(x, y(trace->publishedMinima[static_cast<size_t>(p)]), x, y(trace->publishedMaxima[static_cast<size_t>(p)]));
        }
    }
    // The names over the traces.
    for (int t = 0; t < traces; ++t) {
        const k6200::ChannelTrace* trace = streams.getTrace(t);
        if (trace == nullptr) {
            continue;
        }
        const wchar_t* kind = trace->kind == k6200::TraceAC ? L"AC" : trace->kind == k6200::TraceDC ? L"DC" : L"T";
        const QString name = QString::fromStdWString(printfText(std::wstring_view(L"%s%d"), kind, trace->channel + 1));
        const QRect label = painter.fontMetrics().boundingRect(name).adjusted(-2, 0, 2, 0);
        const QPoint at(6, 4 + t * (height() - 4) / traces);
        painter.fillRect(label.translated(at - label.topLeft()), toQColor(resources.colour(FixedColour::White)));
        painter.setPen(toQColor(resources.colour(FixedColour::Black)));
        painter.drawText(label.translated(at - label.topLeft()), Qt::AlignCenter, name);
    }
}
