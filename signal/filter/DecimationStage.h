#pragma once

#include "signal/filter/AntiAliasFir.h"
#include "signal/filter/FilterStage.h"

// Halves the rate: anti-alias filter, then every second sample, the phase carried from block to
// block. Only the samples that are kept are filtered.
class DecimationStage : public FilterStage {
public:
    bool init(const FilterStage& upstream);
    void process() override;
    void release() override;

private:
    AntiAliasFir fir_;
    int32_t phase_ = 0;
};
