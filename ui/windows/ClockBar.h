#pragma once

#include <functional>
#include <string>

#include "core/util/SystemTime.h"
#include "ui/windows/WindowBases.h"

// The local time above the date in the corner below the left key column. It looks at the clock
// every 3 s and draws only when the minute or the date has changed.
class ClockBar : public CWndDoubleBuffer {
public:
    using Clock = std::function<SYSTEMTIME()>;

    void create(QWidget* parent, const QRect& rect);
    // Reads the time and draws both texts anew (also after a change of the date format). Hides
    // QWidget::update on purpose: for this window a new picture always means a new reading.
    void update();
    // What the 3-second timer does: reads the time and draws only when the minute or the date
    // differs from what is shown.
    void poll();
    // Where the time comes from: the local clock, or a test's.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    const std::wstring& timeText() const { return timeText_; }
    const std::wstring& dateText() const { return dateText_; }
    int drawCount() const { return drawCount_; }

protected:
    void onResize(int cx, int cy) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void draw();

    Clock clock_;
    SYSTEMTIME shown_;
    std::wstring dateText_;
    std::wstring timeText_;
    int timer_ = 0;
    int drawCount_ = 0;
};
