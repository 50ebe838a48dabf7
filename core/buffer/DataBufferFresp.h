#pragma once

// Frequency response functions (DataType 11): real and imaginary parts and coherence per line,
// amplitude and phase derived from them, and the work arrays of the response processor.

#include <array>
#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferFresp : public DataBuffer {
public:
    // Sizes for the lines of the band step that holds n - 1 lines.
    void resize(uint32_t n) override;
    uint32_t getDataSize(uint32_t n) const override { return 24 * n; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;
    void copyViewSettings(const DataBuffer& other) override;

    double* getMainArray() override { return amplitude.data(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    const double* getExportColumn1() override { return amplitude.data(); }
    const double* getExportColumn2() override { return phase.data(); }
    const double* getExportColumn3() override { return coherence.data(); }
    std::string exportXName() const override { return columnNameText("frequency", "Hz", false); }
    // The output channel's unit over the input channel's, of the presented result's sensors.
    std::string exportColumn1Name() const override
    {
        return ratioColumnName("amplitude", &currentSensors->ac[0].unit, &currentSensors->ac[1].unit);
    }
    std::string exportColumn2Name() const override { return columnNameText("phase", "\xB0", false); }
    std::string exportColumn3Name() const override { return columnNameText("coherence", "-", false); }

    uint32_t capacity = 0;
    uint32_t lineCount = 0;
    uint32_t bandLines = 0;
    uint32_t bandRate = 0;
    std::vector<double> amplitude;
    std::vector<double> phase;
    std::vector<double> real;
    std::vector<double> imaginary;
    std::vector<double> coherence;
    // Work arrays of the response processor: two of the line count, two of the band's rate.
    std::array<std::vector<double>, 2> processorLines;
    std::array<std::vector<double>, 2> processorSamples;
    double maximum = 0.0;
    std::array<double, 4> scales { 1.0, 1.0, 1.0, 1.0 };
    ViewState secondViewState;
};

} // namespace k6200
