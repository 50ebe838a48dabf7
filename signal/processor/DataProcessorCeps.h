#pragma once

#include "signal/fft/Cepstrum.h"
#include "signal/processor/DataProcessor.h"

namespace k6200 {
class DataBufferCeps;
}
struct ChainBinding;

// The cepstrum (type 22): blocks of the band-filtered signal through the trigger gate, their
// averaged amplitude spectrum's logarithm transformed back into quefrency.
class DataProcessorCeps : public DataProcessor {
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

    k6200::DataBufferCeps* ceps_ = nullptr;
    ChainBinding* binding_ = nullptr;
    Cepstrum cepstrum_;
    MonoAccumulator ring_;
    MonoAccumulator block_;
};
