#pragma once

#include "core/records/OrbitConverter.h"
#include "signal/detect/AvgStat.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/DataProcessor.h"

#include <memory>
#include <vector>

namespace k6200 {
class DataBufferOrbit;
class DataBufferStatic;
} // namespace k6200
struct ChainBinding;

// What the orbit and Smax kinds share: both probes' band-limited signals with the tacho marks in
// one store, and the transform of the probe pair into the shaft's X and Y.
class ProbePairProcessor : public DataProcessor {
public:
    void releaseBuffers() override;

protected:
    // Requests both probes' signals and sizes the store for capacity samples; false when either
    // is refused.
    bool setupProbes(uint32_t capacity);
    // Feeds the current sample position to the per-sample protocol with a pre-trigger ring;
    // true when the store is full.
    bool acquireSample();
    // The speed-controlled protocol: R trigger marks from the gate's opening; 1 when the result
    // is due, -1 when the store filled first (the result is then published empty), else 0.
    int collectTriggers();
    void setupTriggerCount();
    // Both probe signals of the first n samples times their conversion factors.
    void scaleProbes(uint32_t n);

    ChainBinding* binding_ = nullptr;
    OrbitConverter converter_;
    MarkedStereoAccumulator ring_;
    MarkedStereoAccumulator block_;
    int32_t triggers_ = 1; // R of the speed-controlled kinds
    int32_t marksSeen_ = 0;
};

// The orbit (type 3): N samples of both probes from the trigger on, averaged sample by sample
// over the results of an average, and the shaft's X/Y path.
class DataProcessorOrbit : public ProbePairProcessor {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    bool isDone() const override;
    void processBlock() override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 2; }

private:
    void computeResult();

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
    uint32_t valueCount() const override { return 2; }

private:
    void computeResult();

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
    bool isDone() const override;
    void processBlock() override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 1; }

protected:
    // The value of the first n samples of the store; speedControlled sets newResult when done.
    void computeResult(uint32_t n, bool speedControlled);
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
    bool isDone() const override { return done; }
    void processBlock() override;
};
