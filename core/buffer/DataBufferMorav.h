#pragma once

// The fault-source expert (DataType 23): a 79-byte result block computed from four private
// measurements (a low-band and a high-band overall value, a spectrum and 1x amplitude and phase),
// whose speed comes from the expert's own speed.

#include <array>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/PrivateMeasurements.h"

namespace k6200 {

class DataBufferMorav : public DataBuffer {
public:
    static constexpr uint32_t blockBytes = 79;
    // The part of the block that the compact old layout carries.
    static constexpr uint32_t oldLayoutBytes = 70;
    enum Part : uint32_t { LowBand = 0, HighBand = 1, Spectrum = 2, OneTimes = 3 };

    DataBufferMorav();

    const Unit* getUnit(uint32_t index) const override;
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return blockBytes; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    double getDuration() const override;
    double getTotalTime(bool withOverlap) const override;
    double getStepTime(uint8_t overlap) const override;

    // Before a run: the private measurements take the expert's input channel, and the 1x
    // measurement gets a short live trend that restarts on faulty results.
    void prepareRun();

    std::array<uint8_t, blockBytes> block {};
    PrivateMeasurements parts;

private:
    void clearBlock();
    const MeasParams& spectrumParams() const;
};

} // namespace k6200
