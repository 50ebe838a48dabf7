#pragma once

#include "core/measure/WindowParam.h"
#include "signal/fft/AmplitudeSpectrum.h"
#include "signal/fft/ComplexFft.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/PhaseAverager.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/processor/CollectingProcessor.h"
#include "signal/processor/SpectrumHandOver.h"

#include <vector>

namespace k6200 {
class DataBufferSpec;
}
// Averaged amplitude and phase spectra of one channel (types 4 and 13, the envelope spectrum):
// blocks of M samples through the trigger gate, windowed, transformed and averaged into N lines.
class DataProcessorSpec : public CollectingProcessor<MonoAccumulator> {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult() override;

    k6200::DataBufferSpec* spec_ = nullptr;
    k6200::WindowParam windowParam_;
    AmplitudeSpectrum spectrum_;
    SpectrumHandOver handOver_;
    double resolution_ = 1.0;
    double zoomStart_ = 0.0;
    double samplePeriod_ = 0.0;
    uint32_t zeroLines_ = 0;
    uint32_t lines_ = 0; // N
    uint32_t blockLength_ = 0; // M
};

// The spectrum of a zoom band (type 4 with zoom): the heterodyned I and Q signals around the
// centre frequency, transformed as one complex block of M samples into N lines centred on line N/2.
class DataProcessorSpecZoom : public CollectingProcessor<StereoAccumulator> {
public:
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    bool setup(int argument) override;
    uint32_t valueCount() const override { return 1; }

private:
    void computeResult() override;

    k6200::DataBufferSpec* spec_ = nullptr;
    FftWindow window_;
    k6200::WindowParam windowParam_;
    ComplexFft fft_;
    SpectrumAverager averager_;
    PhaseAverager phaseAverager_;
    std::vector<double> windowedI_;
    std::vector<double> windowedQ_;
    std::vector<double> real_;
    std::vector<double> imag_;
    std::vector<double> magnitudes_;
    std::vector<double> phases_;
    double resolution_ = 1.0;
    double zoomStart_ = 0.0;
    double samplePeriod_ = 0.0;
    double amplitudeScale_ = 1.0;
    uint32_t lines_ = 0; // N
    uint32_t blockLength_ = 0; // M
};
