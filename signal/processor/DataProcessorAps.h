#pragma once

#include "signal/processor/RevolutionProcessor.h"

namespace k6200 {
class DataBufferAps;
}

// The 1x vector (type 10): amplitude and phase of the running speed's component, referenced to
// the tacho, from order spectra of n revolutions; or, for the composite kinds, at a fixed
// frequency without a tacho.
class DataProcessorAps : public RevolutionProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 2; }
    bool checksTachoPulses() const override { return frequency_ == 0.0; }
    bool checksTriggerSource() const override { return frequency_ == 0.0; }

    // Hz; 0 (the default) follows the tacho. Set before Init.
    void setFrequency(double hertz) { frequency_ = hertz; }

private:
    void computeResult() override;

    k6200::DataBufferAps* aps_ = nullptr;
    int32_t revolutions_ = 4;
    double frequency_ = 0.0;
};
