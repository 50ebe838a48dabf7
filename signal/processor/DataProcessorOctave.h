#pragma once

#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/DataProcessor.h"

#include <vector>

namespace k6200 {
class DataBufferOctave;
class DataBufferStatic;
} // namespace k6200
class OctaveBank;
struct ChainBinding;

// What the fractional-octave kinds share: the band levels of an octave bank that the filter bank
// runs on the channel, read once per block in which the bank has just computed, averaged in two
// stages (readouts, then the measurement's averages), optionally weighted by a curve A to D.
class DataProcessorOctaveBands : public DataProcessor {
public:
    void releaseBuffers() override;
    bool setup(int argument) override;
    void processBlock() override;
    // Only the trigger gate and the block's first position matter, so a block goes in one run.
    bool takesRuns() const override { return true; }
    void processRun(uint32_t begin, uint32_t end) override;
    uint32_t sampleCount() const override;
    uint32_t valueCount() const override { return 1; }

protected:
    struct Layout {
        int32_t inputRate; // of the octave bank
        int32_t bandsPerOctave;
        uint64_t readoutSamples; // K: samples of the lowest octave one result's readouts cover
        bool perBand; // a spectrum averages every band, a level its one value
        uint32_t weighting; // 0 none, 1 to 4 the curves A to D
    };
    virtual Layout layout() const = 0;
    // The averaged readouts are due.
    virtual void computeResult() = 0;
    // After a stored result: a finished one re-arms the gate, an unfinished one only in re-arming mode.
    void afterLevels();

    ChainBinding* binding_ = nullptr;
    OctaveBank* bank_ = nullptr;
    SpectrumAverager readouts_;
    SpectrumAverager averager_;
    uint32_t bandCount_ = 0;
    // A spectrum takes the bank's bands by its data length, a level by the bank's band count.
    uint32_t copyCount_ = 0;
    std::vector<double> bands_;
    std::vector<double> weights_; // empty without weighting
    double plainLevel_ = 0.0;
    double weightedLevel_ = 0.0;

private:
    // The open gate's one readout of the block, from a freshly computed bank block.
    void readout();
};

// The 1/N octave spectrum (type 19).
class DataProcessorOctave : public DataProcessorOctaveBands {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;

private:
    Layout layout() const override;
    void computeResult() override;

    k6200::DataBufferOctave* octave_ = nullptr;
    double largerLevel_ = 0.0;
};

// The sound level (type 20): the overall level of the bands, plain or weighted.
class DataProcessorLevel : public DataProcessorOctaveBands {
public:
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;

protected:
    Layout layout() const override;
    void computeResult() override;

    k6200::DataBufferStatic* static_ = nullptr;
};

// The equivalent sound level (type 21): the level over the measurement's integration time.
class DataProcessorEqLevel : public DataProcessorLevel {
private:
    Layout layout() const override;
};
