#pragma once

#include "signal/fft/FrequencyResponse.h"
#include "signal/processor/CollectingProcessor.h"

namespace k6200 {
class DataBufferFresp;
}

// The frequency response (type 11): blocks of an input (channel 1) and an output (channel 2)
// through the trigger gate, their averaged cross and auto spectra turned into the chosen estimate
// (H1, H2 or Hv) with coherence, beside both time blocks and both amplitude spectra.
class DataProcessorFresp : public CollectingProcessor<StereoAccumulator> {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;

private:
    void computeResult() override;

    k6200::DataBufferFresp* fresp_ = nullptr;
    FrequencyResponse response_;
    uint32_t resultType_ = 0;
    double minimalCoherence_ = 0.0;
};
