/*
 * Drives the bar from the count-down model: init always draws, while refresh draws only when the
 * model returns true.
 */
#include "ui/windows/MeasCountDownWnd.h"

void MeasCountDownWnd::init(double totalSeconds)
{
    countDown_.init(totalSeconds);
    showSeconds();
}

void MeasCountDownWnd::refresh(int32_t shownSeconds)
{
    if (countDown_.refresh(shownSeconds)) {
        showSeconds();
    }
}

void MeasCountDownWnd::showSeconds()
{
    setFraction(countDown_.current(), countDown_.total(), countDown_.text());
}
