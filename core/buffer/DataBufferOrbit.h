#pragma once

// Orbits (DataType 3): n samples of two probes A and B with a trigger flag byte per sample; the
// shaft's X and Y follow from them with the probes' mounting angles.

#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferOrbit : public DataBuffer {
public:
    void resize(uint32_t n) override;
    uint32_t getDataSize(uint32_t n) const override { return 17 * n; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    bool loadReference(std::wstring_view) override { return true; }
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    // X and Y with the angles of the sensors of the presented result, then the extremes of all four.
    void updateDerived() override;

    double* getMainArray() override { return x.data(); }
    bool hasArrays() const override { return true; }
    uint32_t getExportLength() const override { return presentedLength(); }
    const double* getExportColumn1() override { return a.data(); }
    const double* getExportColumn2() override { return b.data(); }
    const double* getExportColumn3() override { return x.data(); }
    const double* getExportColumn4() override { return y.data(); }
    const uint8_t* getExportFlags() override { return flags.data(); }
    std::string exportXName() const override { return columnNameText("time", "seconds", false); }
    std::string exportColumn1Name() const override { return columnName("A", getUnit(0), false); }
    std::string exportColumn2Name() const override { return columnName("B", getUnit(0), false); }
    std::string exportColumn3Name() const override { return columnName("X", getUnit(0), false); }
    std::string exportColumn4Name() const override { return columnName("Y", getUnit(0), false); }
    bool isTimeSignal() const override { return true; }
    double getMinimum() const override { return minimum; }
    double getMaximum() const override { return maximum; }

    uint32_t capacity = 0;
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<uint8_t> flags;
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace k6200
