#pragma once

#include "signal/fft/Cepstrum.h"
#include "signal/processor/CollectingProcessor.h"

namespace k6200 {
class DataBufferCeps;
}

// The cepstrum (type 22): blocks of the band-filtered signal through the trigger gate, their
// averaged amplitude spectrum's logarithm transformed back into quefrency.
class DataProcessorCeps : public CollectingProcessor<MonoAccumulator> {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;

private:
    void computeResult() override;

    k6200::DataBufferCeps* ceps_ = nullptr;
    Cepstrum cepstrum_;
};
