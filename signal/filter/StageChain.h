#pragma once

#include "signal/filter/DecimationStage.h"
#include "signal/filter/FilterStage.h"
#include "signal/filter/InterpolationStage.h"

#include <memory>
#include <vector>

// A row of halving (or doubling) stages on a base stage. It only grows: asking for k steps makes
// the missing stages up to k, and the stages before stay shared by every request that passes them.
template <class Stage> class StageChain {
public:
    void init(const FilterStage& base)
    {
        base_ = &base;
        stages_.clear();
    }

    // The stage k steps from the base (the base itself for k <= 0).
    const FilterStage& stageFor(int32_t steps)
    {
        if (steps <= 0) {
            return *base_;
        }
        while (stages_.size() < static_cast<size_t>(steps)) {
            const FilterStage& previous = stages_.empty() ? *base_ : *stages_.back();
            auto stage = std::make_unique<Stage>();
            stage->init(previous);
            stages_.push_back(std::move(stage));
        }
        return *stages_[steps - 1];
    }

    void process()
    {
        for (auto& stage : stages_) {
            stage->process();
        }
    }

    // How many steps from the base the stage lies (0 for the base); -1 for a stage not on this row.
    int32_t stepsTo(const FilterStage& stage) const
    {
        if (&stage == base_) {
            return 0;
        }
        for (size_t k = 0; k < stages_.size(); ++k) {
            if (stages_[k].get() == &stage) {
                return static_cast<int32_t>(k + 1);
            }
        }
        return -1;
    }

    const FilterStage& base() const { return *base_; }
    size_t size() const { return stages_.size(); }

private:
    const FilterStage* base_ = nullptr;
    std::vector<std::unique_ptr<Stage>> stages_;
};

using DecimationChain = StageChain<DecimationStage>;
using InterpolationChain = StageChain<InterpolationStage>;
