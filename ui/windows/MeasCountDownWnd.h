#pragma once

#include <cstdint>

#include "ui/dialogs/BusyNotice.h"
#include "ui/model/MeasStatusModel.h"

// The bar in a page's status bar while a measurement runs: the seconds of the longest result that
// have passed, "%ds/%ds", as the engine's count-down tracker gives them.
class MeasCountDownWnd : public ProgresBar {
public:
    // The tracker's total of the run, rounded; a total of 0 counts as 1 second. Starts at 0.
    void init(double totalSeconds);
    // From the page's timer: redraws only when the seconds shown change.
    void refresh(int32_t shownSeconds);
    int32_t total() const { return countDown_.total(); }
    int32_t current() const { return countDown_.current(); }

private:
    void showSeconds();

    CountDownModel countDown_;
};
