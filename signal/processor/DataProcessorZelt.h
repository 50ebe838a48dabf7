#pragma once

#include "signal/detect/MinMaxDecimator.h"
#include "signal/processor/CollectingProcessor.h"

namespace k6200 {
class DataBufferZelt;
}

// The low-speed bearing measurement (type 7): the min/max envelope of the high-passed vibration at
// the unit's rate, one minimum, maximum and tacho mark per interval of source rate / Zelt rate
// samples, dataLength intervals per result after a trigger with optional pre-trigger history.
class DataProcessorZelt : public CollectingProcessor<MarkedStereoAccumulator> {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    // The store takes an interval's minimum, maximum and tacho mark, not the signal's samples.
    void processBlock() override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult() override;

    k6200::DataBufferZelt* zelt_ = nullptr;
    MinMaxDecimator decimator_;
};
