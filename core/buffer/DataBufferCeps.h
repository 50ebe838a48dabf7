/*
 * Declares a buffer whose single array serves as main, graph and export data alike; the graph and
 * export lengths come from the presented result, not from the allocated size.
 */
#pragma once

// Cepstra (DataType 22): n values over quefrency.

#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferCeps : public DataBuffer {
public:
    void resize(uint32_t n) override;
    // Eight bytes per double: 400 values take 3200 bytes.
    uint32_t getDataSize(uint32_t n) const override { return 8 * n; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;

    double* getMainArray() override { return values.data(); }
    double* getGraphArray() override { return values.data(); }
    uint32_t getGraphLength() const override { return presentedLength(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    const double* getExportColumn1() override { return values.data(); }
    std::string exportXName() const override { return columnNameText("quefrency", "seconds", false); }
    std::string exportColumn1Name() const override { return columnNameText("A", "dB", false); }

    // Allocated element count, kept through growArrays in resize; writing, exporting and
    // updateDerived check the presented length against it.
    uint32_t capacity = 0;
    std::vector<double> values;
    // Extremes of the presented values, current only after updateDerived has run.
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace k6200
