#pragma once

#include "core/records/OrbitConverter.h"
#include "signal/detect/AvgStat.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/DataProcessor.h"

#include <memory>

namespace k6200 {
class DataBufferGaps;
class DataBufferStatic;
} // namespace k6200
struct DcValues;

// The value of a DC input (type 15): at most one value per block, averaged, every intermediate
// average stored.
class DataProcessorDc : public DataProcessor {
public:
    DataProcessorDc();
    ~DataProcessorDc() override;

    void releaseBuffers() override { }
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    bool exportsValueFile() const override { return true; }
    uint32_t valueCount() const override { return 1; }

private:
    k6200::DataBufferStatic* static_ = nullptr;
    const double* input_ = nullptr;
    DcValues* dcValues_ = nullptr;
    std::unique_ptr<SignalAnalysis::AvgStat> averager_;
};

// The shaft's centre line (type 16) from the gaps of two displacement probes on DC inputs: the
// averaged gaps and the position they give with the probes' mounting angles.
class DataProcessorGaps : public DataProcessor {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 2; }

private:
    k6200::DataBufferGaps* gaps_ = nullptr;
    OrbitConverter converter_;
    // Probes in one line give no position.
    bool positionKnown_ = false;
    SpectrumAverager averagers_[2];
    const double* inputs_[2] = { nullptr, nullptr };
    DcValues* dcValues_ = nullptr;
};
