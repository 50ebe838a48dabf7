#pragma once

#include "core/buffer/PrivateMeasurements.h"
#include "signal/processor/CompositeProcessor.h"

#include <memory>

namespace k6200 {
class DataBufferFOrbit;
}

// The filtered orbit (type 28): an order analysis of each probe on a temporary measurement of its
// own, merged into the orders of both channels.
class DataProcessorFOrbit : public CompositeProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 4; }

private:
    void merge();

    k6200::DataBufferFOrbit* orbit_ = nullptr;
    // The order analyses' measurements, one per probe.
    std::unique_ptr<k6200::PrivateMeasurements> temporary_;
};
