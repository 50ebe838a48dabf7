#pragma once

#include "core/records/OrbitConverter.h"
#include "signal/detect/AvgStat.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/CollectingProcessor.h"

#include <memory>
#include <vector>

namespace k6200 {
class DataBufferOrbit;
class DataBufferStatic;
} // namespace k6200

// What the orbit and Smax kinds share: both probes' band-limited signals with the tacho marks in
// one store, and the transform of the probe pair into the shaft's X and Y.
class ProbePairProcessor : public CollectingProcessor<MarkedStereoAccumulator> {
public:
    void releaseBuffers() override;

protected:
    // Requests both probes' signals and sizes the store for capacity samples; false when either
    // is refused.
    bool setupProbes(uint32_t capacity);
    // The trigger-controlled kinds' sample position: both probes and the tacho mark.
    Intervals gatherProbeIntervals();
    // Both probe signals of the first n samples times their conversion factors.
    void scaleProbes(uint32_t n);

    OrbitConverter converter_;
};

// The orbit (type 3): N samples of both probes from the trigger on, averaged sample by sample
// over the results of an average, and the shaft's X/Y path.
class DataProcessorOrbit : public ProbePairProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    uint32_t valueCount() const override { return 2; }

private:
    void computeResult() override;

    k6200::DataBufferOrbit* orbit_ = nullptr;
    SpectrumAverager averagers_[2];
};

// The trigger-controlled orbit: exactly R trigger intervals, one result per measurement.
class DataProcessorOrbitSpeedControled : public ProbePairProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    void processBlock() override;
    // Its length follows the speed: it shows no gathered time.
    uint32_t sampleCount() const override { return 0; }
    uint32_t valueCount() const override { return 2; }

private:
    void computeResult() override;

    k6200::DataBufferOrbit* orbit_ = nullptr;
};

// Smax (type 17): the largest distance of the shaft centre from the origin over a block, the
// average of several results taken over the squares.
class DataProcessorSmax : public ProbePairProcessor {
public:
    DataProcessorSmax();
    ~DataProcessorSmax() override;

    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    uint32_t valueCount() const override { return 1; }

protected:
    void computeResult() override;
    // The value of the first n samples of the store; speedControlled sets newResult when done.
    void storeValue(uint32_t n, bool speedControlled);
    bool setupValue(uint32_t capacity);

    k6200::DataBufferStatic* static_ = nullptr;
    std::vector<double> x_;
    std::vector<double> y_;
    std::unique_ptr<SignalAnalysis::AvgStat> averager_;
};

// The trigger-controlled Smax over exactly R trigger intervals, averaged like the plain one.
class DataProcessorSmaxSpeedControled : public DataProcessorSmax {
public:
    bool setup(int argument) override;
    void processBlock() override;
};
