#pragma once

#include <QRect>

#include <functional>

#include "device/power/BatteryState.h"
#include "platform/PowerStatus.h"
#include "ui/model/BatterySymbol.h"
#include "ui/windows/WindowBases.h"

// The battery symbol in the main window's bottom-right corner: the charge in percent on a bar in
// the colour of its level, blinking while the low-battery warning is on. It reads the power status
// every few seconds (the system tells nothing when it changes) and shows itself only where there
// is a battery.
class BatteryChecker : public CWndDoubleBuffer {
public:
    using PowerSource = std::function<platform::PowerStatus()>;

    // Where the readings come from: the system's power status, or a test's. Before create().
    void setPowerSource(PowerSource source) { source_ = std::move(source); }
    // Alert and danger levels that are not above 0 become 30 and 10. Reads the power status at once.
    void create(QWidget* parent, const QRect& rect, int alertPercent, int dangerPercent);
    void poll();
    // A fall to 6 % without charging starts the blinking and asks the main window to stop the
    // page's measurement (WM_BATTERY_LOW with 1).
    void setReading(int percent, bool charging);
    // While the warning is on: "Battery Low" with OK, and true. Pages ask before a measurement starts.
    bool warnIfLow();
    const BatteryState& state() const { return state_; }

protected:
    void onResize(int cx, int cy) override;
    void drawBuffer(QPainter& painter) override;
    void timerEvent(QTimerEvent* event) override;

private:
    PowerSource source_;
    BatteryState state_;
    int blinkTimer_ = 0;
    int pollTimer_ = 0;
};
