#pragma once

#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/DataProcessor.h"

namespace k6200 {
class DataBufferTime;
}
struct ChainBinding;

// The filtered waveform of one channel (types 2 and 14, the envelope waveform) with its tacho
// marks, averaged sample by sample over several triggered blocks.
class DataProcessorTime : public DataProcessor {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    bool isDone() const override;
    void processBlock() override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult();

    k6200::DataBufferTime* time_ = nullptr;
    ChainBinding* binding_ = nullptr;
    SpectrumAverager averager_;
    MarkedMonoAccumulator ring_;
    MarkedMonoAccumulator block_;
};

// A trigger-controlled waveform (type 2): from one trigger mark up to the measurement's number of
// further marks, so that it spans whole revolutions at any speed. A speed too low for the buffer
// ends the measurement with an empty result flagged as too slow.
class DataProcessorTimeSpeedControled : public DataProcessor {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult();

    k6200::DataBufferTime* time_ = nullptr;
    ChainBinding* binding_ = nullptr;
    MarkedMonoAccumulator block_;
    int32_t triggers_ = 1; // R
    int32_t marksSeen_ = 0;
};
