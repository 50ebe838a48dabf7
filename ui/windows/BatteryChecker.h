#pragma once

#include <QRect>

#include "ui/model/BatterySymbol.h"
#include "ui/windows/WindowBases.h"

// The battery symbol in the main window's bottom-right corner: the charge in percent on a bar in
// the colour of its level, blinking while the low-battery warning is on. It draws the state the
// battery watch gives it.
class BatteryChecker : public CWndDoubleBuffer {
public:
    // Alert and danger levels that are not above 0 become 30 and 10.
    void create(QWidget* parent, const QRect& rect, int alertPercent, int dangerPercent);
    void setReading(int percent, bool charging, bool lowBattery);
    const BatteryState& state() const { return state_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;
    void timerEvent(QTimerEvent* event) override;

private:
    BatteryState state_;
    int blinkTimer_ = 0;
};
