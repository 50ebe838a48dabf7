#pragma once

#include "signal/filter/AntiAliasFir.h"
#include "signal/filter/FilterStage.h"

// Doubles the rate: a zero after every sample, the anti-alias filter, times two.
class InterpolationStage : public FilterStage {
public:
    bool init(const FilterStage& upstream);
    void process() override;
    void release() override;

private:
    AntiAliasFir fir_;
    int32_t phase_ = 0;
};
