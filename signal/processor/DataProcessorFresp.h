#pragma once

#include "signal/fft/FrequencyResponse.h"
#include "signal/processor/DataProcessor.h"

namespace k6200 {
class DataBufferFresp;
}
struct ChainBinding;

// The frequency response (type 11): blocks of an input (channel 1) and an output (channel 2)
// through the trigger gate, their averaged cross and auto spectra turned into the chosen estimate
// (H1, H2 or Hv) with coherence, beside both time blocks and both amplitude spectra.
class DataProcessorFresp : public DataProcessor {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    bool isDone() const override;
    void processBlock() override;
    uint32_t sampleCount() const override;

private:
    void computeResult();

    k6200::DataBufferFresp* fresp_ = nullptr;
    ChainBinding* binding_ = nullptr;
    FrequencyResponse response_;
    StereoAccumulator ring_;
    StereoAccumulator block_;
    uint32_t resultType_ = 0;
    double minimalCoherence_ = 0.0;
};
