#pragma once

// Passes every n-th event.
class EventDivider {
public:
    void init(int n);
    // True on the n-th, 2n-th, ... event; false without an event.
    bool tick(bool event);

    bool fired() const { return fired_; }

private:
    bool fired_ = false;
    int divisor_ = 1;
    int count_ = 0;
};
