#pragma once

#include "signal/detect/MinMaxDecimator.h"
#include "signal/processor/DataProcessor.h"

namespace k6200 {
class DataBufferZelt;
}
struct ChainBinding;

// The low-speed bearing measurement (type 7): the min/max envelope of the high-passed vibration at
// the unit's rate, one minimum, maximum and tacho mark per interval of source rate / Zelt rate
// samples, dataLength intervals per result after a trigger with optional pre-trigger history.
class DataProcessorZelt : public DataProcessor {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    bool isDone() const override;
    void processBlock() override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 1; }

private:
    void publish();

    k6200::DataBufferZelt* zelt_ = nullptr;
    ChainBinding* binding_ = nullptr;
    MinMaxDecimator decimator_;
    MarkedStereoAccumulator ring_;
    MarkedStereoAccumulator record_;
};
