/*
 * Paints the time above the date into the window's buffer and renews them when the clock moves on.
 * create() makes sure there is a clock, starts the timer and takes the first reading through
 * update(). After that timerEvent() calls poll(), which compares a new reading with shown_, the
 * one the texts were made from, and draws only on a difference.
 */
#include "ui/windows/ClockBar.h"

#include <QPainter>
#include <QTimerEvent>

#include "core/util/FileTime.h"
#include "text/format/DateText.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int clockPollMs = 3000;

} // namespace

void ClockBar::create(QWidget* parent, const QRect& rect)
{
    // A clock set before create() stays; without this default the first reading would call an
    // empty function, which throws.
    if (!clock_) {
        clock_ = systemTimeNowLocal;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createChildWindow(this, parent, rect);
    timer_ = startTimer(clockPollMs);
    update();
}

void ClockBar::update()
{
    shown_ = clock_();
    timeText_ = hourMinuteText(shown_.wHour, shown_.wMinute);
    dateText_ = ::dateText(shown_.wYear, shown_.wMonth, shown_.wDay);
    draw();
}

void ClockBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_) {
        poll();
    }
}

void ClockBar::poll()
{
    const SYSTEMTIME now = clock_();
    const bool dateChanged = now.wYear != shown_.wYear || now.wMonth != shown_.wMonth || now.wDay != shown_.wDay;
    // Seconds do not count: from 10:59:58 to 10:59:59 nothing is drawn, and at 11:00:01 only the
    // time text is made anew.
    const bool timeChanged = now.wHour != shown_.wHour || now.wMinute != shown_.wMinute;
    if (dateChanged) {
        dateText_ = ::dateText(now.wYear, now.wMonth, now.wDay);
    }
    if (timeChanged) {
        timeText_ = hourMinuteText(now.wHour, now.wMinute);
    }
    if (dateChanged || timeChanged) {
        shown_ = now;
        draw();
    }
}

void ClockBar::onResize(int, int)
{
    draw();
}

void ClockBar::draw()
{
    if (buffer().isNull()) {
        return;
    }
    ++drawCount_;
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(&buffer());
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::MainScreen)));
    // The font of the moment: a resize to another scale makes the fonts again.
    painter.setFont(resources.font(GuiFont::Clock));
    painter.setPen(toQColor(resources.colour(FixedColour::MainScreenText)));
    // Clear of the screen's left and bottom edges, which the bar touches.
    constexpr int edgeMargin = 3;
    QRect area = rect().adjusted(edgeMargin, 0, 0, -edgeMargin);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, qText(dateText_));
    // The date keeps the bottom line and the time stands one font height above it: with a bar 40
    // high and a font of 14 the bottoms are 36 and 22.
    area.setBottom(area.bottom() - resources.fontHeight(GuiFont::Clock));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, qText(timeText_));
    painter.end();
    blit();
}
