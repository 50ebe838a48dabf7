#pragma once

#include "signal/detect/AvgStat.h"
#include "signal/processor/DataProcessor.h"

#include <memory>

namespace k6200 {
class DataBufferStatic;
}

// The running speed (type 6) in the measurement's unit, averaged over several results: at most one
// value per block, from the speed the filter bank takes from the tacho, or the speed set by hand.
class DataProcessorSpeed : public DataProcessor {
public:
    DataProcessorSpeed();
    ~DataProcessorSpeed() override;

    void releaseBuffers() override { }
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    bool exportsValueFile() const override { return true; }
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult(double speed);

    k6200::DataBufferStatic* static_ = nullptr;
    std::unique_ptr<SignalAnalysis::AvgStat> averager_;
};
