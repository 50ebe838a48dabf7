/*
 * Declares the buffer for signals reduced to a lower and an upper curve. Both curves are exported
 * side by side with the flags, while callers that want a single main array get the upper one.
 * Lengths come from the presented result, and the vectors may be longer.
 */
#pragma once

// Envelope waveforms (DataType 7): per time step the minimum and the maximum of the signal, with
// a trigger flag byte.

#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferZelt : public DataBuffer {
public:
    void resize(uint32_t n) override;
    // Two doubles and a flag byte per step: 8 + 8 + 1 = 17.
    uint32_t getDataSize(uint32_t n) const override { return 17 * n; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    // Reports success without loading anything; the folder is not looked at.
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;

    // The upper curve stands for the signal where one array is asked for.
    double* getMainArray() override { return maximumCurve.data(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    const double* getExportColumn1() override { return minimumCurve.data(); }
    const double* getExportColumn2() override { return maximumCurve.data(); }
    const uint8_t* getExportFlags() override { return flags.data(); }
    std::string exportXName() const override { return columnNameText("time", "seconds", false); }
    std::string exportColumn1Name() const override { return columnName("min", getUnit(0), false); }
    std::string exportColumn2Name() const override { return columnName("max", getUnit(0), false); }

    // Entries that all three vectors have room for; a result may use fewer.
    uint32_t capacity = 0;
    std::vector<double> minimumCurve;
    std::vector<double> maximumCurve;
    std::vector<uint8_t> flags;
    // Lowest point of minimumCurve and, below, highest point of maximumCurve, as of the last
    // updateDerived.
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace k6200
