#pragma once

// Octave and fractional-octave spectra (DataType 19): one block of three overall values followed
// by n band levels.

#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferOctave : public DataBuffer {
public:
    static constexpr uint32_t overallCount = 3;

    DataBufferOctave() { extraValueCount = overallCount; }

    void resize(uint32_t n) override;
    uint32_t getDataSize(uint32_t n) const override { return 8 * (n + overallCount); }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    // Levels of results stored in dB are made linear.
    bool readStoredData(uint32_t i) override;
    void copyViewSettings(const DataBuffer& other) override;

    double* getMainArray() override { return bands; }
    double* getGraphArray() override { return bands; }
    uint32_t getGraphLength() const override { return presentedLength(); }
    bool hasArrays() const override { return true; }
    const double* getExportColumn1() override { return bands; }
    std::string exportXName() const override { return columnNameText("frequency", "Hz", false); }
    std::string exportColumn1Name() const override { return columnName("amplitude", getUnit(0), true); }

    uint32_t capacity = 0;
    // The three overall values, then the bands.
    std::vector<double> block;
    double* overall = nullptr;
    double* bands = nullptr;
    // Kept by the octave graph.
    double graphReal = 0.0;
    uint32_t graphWord = 0;
};

} // namespace k6200
