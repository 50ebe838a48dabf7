/*
 * Keeps a borrowed plan from the process-wide cache and replaces it only when the power of two
 * changes.
 */
#include "signal/fft/FftSize.h"

#include "signal/detect/PowerOfTwo.h"

bool FftSize::set(int n, PlanMaker makePlan)
{
    if (n == length_) {
        return false;
    }
    const int order = n >= 1 ? floorLog2(static_cast<uint32_t>(n)) : 0;
    // With 1024 planned, 1500 also gives order 10: plan and length_ both stay.
    if (plan_ != nullptr && order == order_) {
        return false;
    }
    length_ = n;
    order_ = order;
    plan_ = n >= 1 ? (FftPlanCache::instance().*makePlan)(1 << order) : nullptr;
    if (plan_ == nullptr) {
        order_ = 0;
    }
    return true;
}

void FftSize::fail()
{
    plan_ = nullptr;
    order_ = 0;
}
