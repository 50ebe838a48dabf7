#pragma once

#include "signal/detect/AvgStat.h"
#include "signal/detect/WaveformStatistics.h"
#include "signal/filter/FilterSpec.h"
#include "signal/processor/DataProcessor.h"
#include "signal/processor/IsoZoneClassifier.h"

#include <memory>

namespace k6200 {
class DataBufferStatic;
}
struct ChainBinding;

// One overall value of a band-limited channel (types 1 and 12, the envelope overall value) by the
// measurement's detector, averaged over several results and graded into the ISO zones. Only the
// running statistics are kept, so the type-1 value runs at the unit's full rate.
class DataProcessorWideband : public DataProcessor {
public:
    DataProcessorWideband();
    ~DataProcessorWideband() override;

    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    bool isDone() const override;
    void processBlock() override;
    bool takesRuns() const override { return true; }
    void processRun(uint32_t begin, uint32_t end) override;
    uint32_t sampleCount() const override;
    bool exportsValueFile() const override { return true; }
    // Crest factor and kurtosis are ratios the online link does not take.
    uint32_t valueCount() const override;

protected:
    // The signal, statistics, averager and ISO grading for a result of `samples` measurement
    // samples; false when the signal or the sample count cannot be had.
    bool prepare(const FilterSpec& request, int64_t samples);
    // The detector's value of the statistics, averaged, graded and stored; finished or not.
    void computeResult();
    // A sample at this position, with its trigger mark.
    bool currentSample(double& value, uint8_t& mark) const;

    k6200::DataBufferStatic* static_ = nullptr;
    ChainBinding* binding_ = nullptr;
    std::unique_ptr<SignalAnalysis::AvgStat> averager_;
    WaveformStatistics statistics_;
    int32_t ratio_ = 1; // input samples per measurement sample
    uint32_t detector_ = 0;
    IsoZoneClassifier iso_;

    // The statistics as the result store of the acquisition protocols.
    struct StatisticsStore {
        WaveformStatistics& statistics;
        uint32_t target;
        void push(double x) { statistics.add(x); }
        void copyRing(const MonoAccumulator& ring) { statistics.setBlock(ring.channel(0), static_cast<int>(ring.capacity())); }
        bool full() const { return statistics.count() >= target; }
    };
    StatisticsStore statisticsStore() { return { statistics_, static_cast<uint32_t>(statistics_.targetCount()) }; }

private:
    MonoAccumulator ring_;
};

// The overall value over exactly R trigger intervals (type 1, trigger-controlled). When the
// marks do not come within about two seconds per interval the result is empty and flagged as
// speed too low.
class DataProcessorWidebandSpeedControled : public DataProcessorWideband {
public:
    bool setup(int argument) override;
    void processBlock() override;
    bool takesRuns() const override { return false; }
};
