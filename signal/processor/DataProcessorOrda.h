#pragma once

#include "signal/detect/EventDivider.h"
#include "signal/processor/RevolutionProcessor.h"

namespace k6200 {
class DataBufferOrda;
}

// Order analysis (type 9): amplitude and phase of the orders 1 to K of the running speed, and
// with half orders of order 0.5, from order spectra of 4 (8 with half orders) revolutions.
class DataProcessorOrda : public RevolutionProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 2; }

private:
    void computeResult() override;

    k6200::DataBufferOrda* orda_ = nullptr;
    // With half orders only every second tacho mark may start the tracker, so that order 0.5
    // keeps its phase reference.
    EventDivider startDivider_;
    bool halfOrders_ = false;
    uint32_t orders_ = 0;
    int32_t revolutions_ = 4;
};
