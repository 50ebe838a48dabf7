#pragma once

#include "signal/filter/FilterStage.h"
#include "signal/filter/StageChain.h"

#include <vector>

// Shifts the band around a centre frequency to zero: the signal times the conjugate of a unit
// tone gives the I (real) and Q (imaginary) signals, each then halved down to the zoom rate.
// The tone's phase carries from block to block.
class HeterodyneStage {
public:
    HeterodyneStage() = default;
    HeterodyneStage(const HeterodyneStage&) = delete;
    HeterodyneStage& operator=(const HeterodyneStage&) = delete;

    void init(const FilterStage& upstream, double centre);
    void process();

    const FilterStage& input() const { return *input_; }
    double centre() const { return iHeader_.spec().centreFrequency; }
    // The I and Q signals halved to the given rate (none when it is not lower).
    const FilterStage& iStageFor(int32_t rate);
    const FilterStage& qStageFor(int32_t rate);

private:
    const FilterStage* input_ = nullptr;
    std::vector<double> i_;
    std::vector<double> q_;
    FilterStage iHeader_;
    FilterStage qHeader_;
    double toneFrequency_ = 0.0; // cycles per sample
    double tonePhase_ = 0.0; // radians
    DecimationChain iChain_;
    DecimationChain qChain_;
};
