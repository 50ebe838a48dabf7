#include "ui/windows/BatteryChecker.h"

#include <QPainter>
#include <QTimerEvent>

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int blinkMs = 500;

} // namespace

void BatteryChecker::create(QWidget* parent, const QRect& rect, int alertPercent, int dangerPercent)
{
    state_.alertPercent = alertPercent > 0 ? alertPercent : 30;
    state_.dangerPercent = dangerPercent > 0 ? dangerPercent : 10;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    createChildWindow(this, parent, rect);
}

void BatteryChecker::setReading(int percent, bool charging, bool lowBattery)
{
    state_.percent = percent;
    state_.charging = charging;
    if (lowBattery != state_.lowBattery) {
        state_.lowBattery = lowBattery;
        state_.blinkOff = false;
        if (blinkTimer_ != 0) {
            killTimer(blinkTimer_);
            blinkTimer_ = 0;
        }
        if (lowBattery) {
            blinkTimer_ = startTimer(blinkMs);
        }
    }
    redraw();
}

void BatteryChecker::onResize(int, int)
{
    redraw();
}

void BatteryChecker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer_) {
        state_.blinkOff = !state_.blinkOff;
        redraw();
    }
}

void BatteryChecker::drawBuffer(QPainter& painter)
{
    const GuiResources& resources = GuiResources::instance();
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::MainScreen)));
    if (state_.blinkOff) {
        return;
    }
    const BatteryGeometry g = BatteryGeometry::compute(width(), height(), state_.percent);
    const QColor frame = toQColor(resources.colour(FixedColour::White));
    painter.fillRect(toQRect(g.body), frame);
    const FixedColour level = state_.level() == BatteryState::Level::Good ? FixedColour::BrightGreen
        : state_.level() == BatteryState::Level::Alert                    ? FixedColour::BrightYellow
                                                                         : FixedColour::Red;
    painter.fillRect(toQRect(g.level), toQColor(resources.colour(level)));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, height() - 2));
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (state_.percent >= 0) {
        painter.drawText(toQRect(g.body), Qt::AlignCenter | Qt::TextSingleLine, QString::number(state_.percent));
    }
    painter.setPen(toQColor(resources.colour(FixedColour::NearBlack)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toQRect(g.body).adjusted(0, 0, -1, -1));
    painter.fillRect(toQRect(g.tip), frame);
}
