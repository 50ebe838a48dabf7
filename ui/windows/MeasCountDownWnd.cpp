#include "ui/windows/MeasCountDownWnd.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

void MeasCountDownWnd::init(double totalSeconds)
{
    total_ = static_cast<int32_t>(totalSeconds + 0.5);
    if (total_ == 0) {
        total_ = 1;
    }
    current_ = 0;
    showSeconds();
}

void MeasCountDownWnd::refresh(int32_t shownSeconds)
{
    if (shownSeconds != current_) {
        current_ = shownSeconds;
        showSeconds();
    }
}

void MeasCountDownWnd::showSeconds()
{
    setFraction(current_, total_, fmt::sprintf(std::wstring_view(L"%ds/%ds"), current_, total_));
}
