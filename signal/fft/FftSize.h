#pragma once

#include "signal/fft/FftPlanCache.h"

// The length, order and plan of an FFT object. Lengths that are not powers of two use the next
// lower power of two; a length whose order is already planned changes nothing.
class FftSize {
public:
    using PlanMaker = FftPlan (FftPlanCache::*)(int);

    // True when the plan changed (callers then resize their scratch arrays); a plan the cache
    // cannot make leaves no plan and order 0, and the same length is not tried again.
    bool set(int n, PlanMaker makePlan);
    // Drops the plan, for a failed set-up of the caller's own arrays.
    void fail();

    int length() const { return length_; }
    int order() const { return order_; }
    // The points transformed; 0 without a plan.
    int points() const { return plan_ != nullptr ? 1 << order_ : 0; }
    FftPlan plan() const { return plan_; }

private:
    int length_ = 0;
    int order_ = 0;
    FftPlan plan_ = nullptr;
};
