#pragma once

// Order analyses: amplitude and phase (degrees) of 11 orders per channel. Order analysis
// (DataType 9) has one channel, the filtered orbit (DataType 28) two. The data section holds per
// channel the 11 amplitudes, then the 11 phases; the trends hold per order and channel its
// amplitude, phase, real and imaginary part, so order k's columns start at 4 x channels x k.

#include <array>
#include <vector>

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferOrders : public DataBuffer {
public:
    static constexpr uint32_t orderCount = 11;
    static constexpr uint32_t valuesPerOrder = 4;
    using OrderValues = std::array<double, orderCount>;

    explicit DataBufferOrders(uint32_t channelCount);

    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return channelCount() * 2 * orderCount * 8; }
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    // Maximum over the amplitudes of all channels; 1 when not positive.
    void updateDerived() override;
    uint32_t getLiveTrendColumnCount() const override { return orderCount * valuesPerOrder * channelCount(); }
    void pushTrend() override;
    // Each entry's orders are read from the file; an entry whose data cannot be reached repeats
    // the orders of the entry before it.
    void rebuildHistoryTrend() override;
    bool loadReference(std::wstring_view) override { return true; }

    double* getMainArray() override { return amplitudes[0].data(); }
    bool hasArrays() const override { return true; }
    const double* getExportColumn1() override { return amplitudes[0].data(); }
    const double* getExportColumn2() override { return phases[0].data(); }

    uint32_t channelCount() const { return static_cast<uint32_t>(amplitudes.size()); }

    std::vector<OrderValues> amplitudes;
    std::vector<OrderValues> phases;
    double maximum = 0.0;

private:
    static bool readOrders(Stream& stream, std::vector<OrderValues>& amplitudes, std::vector<OrderValues>& phases);
    void pushOrders(TrendBuffer& trend, const ResultHeader& result, const std::vector<OrderValues>& amplitudes,
        const std::vector<OrderValues>& phases) const;
};

class DataBufferOrda : public DataBufferOrders {
public:
    DataBufferOrda();

    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;

    std::string exportColumn1Name() const override { return columnName("amplitude", getUnit(0), false); }
    std::string exportColumn2Name() const override { return columnNameText("phase", "\xB0", false); }
};

class DataBufferFOrbit : public DataBufferOrders {
public:
    DataBufferFOrbit();

    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;

    const double* getExportColumn3() override { return amplitudes[1].data(); }
    const double* getExportColumn4() override { return phases[1].data(); }
    std::string exportColumn1Name() const override { return columnName("amplitude 1", getUnit(0), false); }
    std::string exportColumn2Name() const override { return columnNameText("phase 1", "\xB0", false); }
    std::string exportColumn3Name() const override { return columnName("amplitude 2", getUnit(0), false); }
    std::string exportColumn4Name() const override { return columnNameText("phase 2", "\xB0", false); }
};

} // namespace k6200
