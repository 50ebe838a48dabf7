#pragma once

#include "signal/morav/MoravRecord.h"
#include "signal/processor/CompositeProcessor.h"

namespace k6200 {
class DataBufferMorav;
}

// The fault-source expert (type 23): a velocity and an acceleration overall value, a velocity
// spectrum and the 1x vector on inner measurements; once both overall values and the spectrum are
// finished the expert's rules judge them into the result record.
class DataProcessorMorav : public CompositeProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 6; }

private:
    void computeResult();

    k6200::DataBufferMorav* morav_ = nullptr;
    DataProcessor* velocity_ = nullptr;
    DataProcessor* acceleration_ = nullptr; // none without an acceleration sensor
    DataProcessor* spectrum_ = nullptr;
    DataProcessor* oneTimes_ = nullptr;
    double bandwidthFactor_ = 1.0;
    double zoomStart_ = 0.0;
    double resolution_ = 1.0;
    MoravRecord record_;
};
