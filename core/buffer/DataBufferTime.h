/*
 * Declares the buffer for sampled signals, whose main, graph and export arrays are one and the
 * same sample vector. resize sets the room, a result fills the first part of it, and updateDerived
 * refreshes the extremes that the getters return.
 */
#pragma once

// Time waveforms (DataTypes 2 and 14): n samples and a trigger flag byte per sample.

#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferTime : public DataBuffer {
public:
    void resize(uint32_t n) override;
    // 8 bytes of sample and 1 of flag: 1000 samples take 9000 bytes.
    uint32_t getDataSize(uint32_t n) const override { return 9 * n; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    // Nothing is loaded for this kind; the folder is ignored and the call reports success.
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;

    // The pointer lasts until resize next grows the vector.
    double* getMainArray() override { return samples.data(); }
    double* getGraphArray() override { return samples.data(); }
    uint32_t getGraphLength() const override { return presentedLength(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    const double* getExportColumn1() override { return samples.data(); }
    const uint8_t* getExportFlags() override { return flags.data(); }
    std::string exportXName() const override { return columnNameText("time", "seconds", false); }
    std::string exportColumn1Name() const override { return columnName("Y", getUnit(0), false); }
    bool isTimeSignal() const override { return true; }
    double getMinimum() const override { return minimum; }
    double getMaximum() const override { return maximum; }

    // Room in the arrays, not the length of the current result, which presentedLength gives.
    uint32_t capacity = 0;
    std::vector<double> samples;
    std::vector<uint8_t> flags;
    // As of the last updateDerived; the getters do not scan the samples again.
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace k6200
