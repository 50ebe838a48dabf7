#pragma once

#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/CollectingProcessor.h"

namespace k6200 {
class DataBufferTime;
}

// The filtered waveform of one channel (types 2 and 14, the envelope waveform) with its tacho
// marks, averaged sample by sample over several triggered blocks.
class DataProcessorTime : public CollectingProcessor<MarkedMonoAccumulator> {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult() override;

    k6200::DataBufferTime* time_ = nullptr;
    SpectrumAverager averager_;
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
};
