#pragma once

#include "core/measure/MeasLimits.h"
#include "signal/order/PhaseShiftAverager.h"
#include "signal/processor/CompositeProcessor.h"

#include <memory>

namespace k6200 {
class DataBufferPhaseShift;
class DataBufferUltrasound;
} // namespace k6200

// The phase shift between two channels (type 24): two 1x measurements at the same frequency (the
// running speed or a fixed one), their amplitude ratio, phase difference and coherence averaged.
class DataProcessorPhaseShift : public InnerPairProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;

private:
    void computeResult() override;

    k6200::DataBufferPhaseShift* shift_ = nullptr;
    PhaseShiftAverager averager_;
};

// Ultrasound (type 27): two overall values of the ultrasound band, the first as a level in dB.
class DataProcessorUltrasound : public InnerPairProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;

private:
    void computeResult() override;

    k6200::DataBufferUltrasound* ultrasound_ = nullptr;
    // The inner values' band lies above the band limit of ordinary overall values.
    std::unique_ptr<k6200::MeasLimits> innerLimits_;
};
