/*
 * Counts events and fires when the count reaches the divisor; a divisor of 1 or less fires on
 * every event.
 */
#include "signal/detect/EventDivider.h"

void EventDivider::init(int n)
{
    divisor_ = n;
    count_ = 0;
    fired_ = false;
}

bool EventDivider::tick(bool event)
{
    fired_ = false;
    if (event && ++count_ >= divisor_) {
        count_ = 0;
        fired_ = true;
    }
    return fired_;
}
