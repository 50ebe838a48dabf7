/*
 * Turns power readings into a painted battery symbol and a low-charge warning. create() sets the
 * thresholds, polls once and starts the poll timer; from then on timerEvent() leads to poll(),
 * which passes the reading to setReading(). BatteryState decides what a reading means, and the
 * widget acts on the change it reports by starting or stopping the blink timer, posting to the
 * main window and redrawing. Both timers arrive in timerEvent() and are told apart by their ids.
 */
#include "ui/windows/BatteryChecker.h"

#include <QPainter>
#include <QTimerEvent>

#include "core/log/Log.h"
#include "platform/MessageTarget.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ShellMessages.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/MainWindow.h"

namespace {

constexpr int blinkMs = 500;
constexpr int batteryPollMs = 5000;

} // namespace

void BatteryChecker::create(QWidget* parent, const QRect& rect, int alertPercent, int dangerPercent)
{
    // A source set beforehand is kept; the system's status is just the fallback, and poll() needs
    // one of the two.
    if (!source_) {
        source_ = [] { return platform::readPowerStatus(); };
    }
    state_.alertPercent = alertPercent > 0 ? alertPercent : 30;
    state_.dangerPercent = dangerPercent > 0 ? dangerPercent : 10;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createChildWindow(this, parent, rect);
    // The thresholds must be in place before this first reading is judged. Polling here also
    // spares the symbol a wait of 5000 ms for its first value.
    poll();
    Log::instance().print(0, L"battery: %dpercent", state_.percent);
    pollTimer_ = startTimer(batteryPollMs);
}

void BatteryChecker::poll()
{
    const platform::PowerStatus status = source_();
    setVisible(status.hasBattery);
    setReading(status.percent, status.charging);
}

void BatteryChecker::setReading(int percent, bool charging)
{
    const BatteryState::Change change = state_.applyReading(percent, charging);
    // An unchanged reading costs no repaint and leaves a running blink timer alone.
    if (change == BatteryState::Change::None) {
        return;
    }
    if (change == BatteryState::Change::WarningStarted) {
        blinkTimer_ = startTimer(blinkMs);
        Log::instance().print(0, L"battery low");
        if (platform::MessageTarget* main = mainWindowTarget()) {
            main->postMessage(shellmsg::WM_BATTERY_LOW, 1, 0);
        }
    } else if (!state_.lowBattery && blinkTimer_ != 0) {
        // Id 0 stands for no timer, so the id is cleared along with the timer.
        killTimer(blinkTimer_);
        blinkTimer_ = 0;
    }
    redraw();
}

bool BatteryChecker::warnIfLow()
{
    if (state_.lowBattery) {
        CMsgDlg warning(MessagesTexts.BatteryLow, answer::Ok);
        warning.runModal();
    }
    // The flag is read again after the dialog, so a reading that changed it in between decides the
    // result.
    return state_.lowBattery;
}

void BatteryChecker::onResize(int, int)
{
    redraw();
}

void BatteryChecker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer_) {
        // Each tick flips the phase, so a full blink takes two ticks, 1000 ms.
        state_.blinkOff = !state_.blinkOff;
        redraw();
    } else if (event->timerId() == pollTimer_) {
        poll();
    }
}

void BatteryChecker::drawBuffer(QPainter& painter)
{
    const GuiResources& resources = GuiResources::instance();
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::MainScreen)));
    // In the off phase the background alone is left, which makes the symbol vanish.
    if (state_.blinkOff) {
        return;
    }
    // The symbol keeps off the screen's edges, which the window touches.
    constexpr int edgeMargin = 2;
    const BatteryGeometry g = BatteryGeometry::compute(width() - edgeMargin, height() - edgeMargin, state_.percent);
    const QColor frame = toQColor(resources.colour(FixedColour::White));
    painter.fillRect(toQRect(g.body), frame);
    const FixedColour level = state_.level() == BatteryState::Level::Good ? FixedColour::BrightGreen
        : state_.level() == BatteryState::Level::Alert                    ? FixedColour::BrightYellow
                                                                         : FixedColour::Red;
    painter.fillRect(toQRect(g.level), toQColor(resources.colour(level)));
    QFont font(QStringLiteral("Arial"));
    // Qt accepts pixel sizes above 0 only, hence the lower bound for a very flat body. A body 20
    // high gets 18 pixel digits.
    font.setPixelSize(std::max(1, g.body.height() - 2));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A negative percentage is not printed, while the body and its frame are still drawn.
    if (state_.percent >= 0) {
        painter.drawText(toQRect(g.body), Qt::AlignCenter | Qt::TextSingleLine, QString::number(state_.percent));
    }
    painter.setPen(toQColor(resources.colour(FixedColour::NearBlack)));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it is
    // shrunk by one to stay on the body.
    painter.drawRect(toQRect(g.body).adjusted(0, 0, -1, -1));
    painter.fillRect(toQRect(g.tip), frame);
}
