#pragma once

// Centre line (DataType 16): the gap readings A and B of two DC probes per result, and the shaft
// position X, Y derived from them with the probes' mounting angles.

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferGaps : public DataBuffer {
public:
    DataBufferGaps();

    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 16; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    void updateDerived() override;
    uint32_t getLiveTrendColumnCount() const override { return 4; }
    void pushTrend() override;
    void rebuildHistoryTrend() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;
    bool hasTrendValues() const override { return true; }
    std::string trendValue1Name() const override { return columnName("A", historyUnit(), false); }
    std::string trendValue2Name() const override { return columnName("B", historyUnit(), false); }
    std::string trendValue3Name() const override { return columnName("X", historyUnit(), false); }
    std::string trendValue4Name() const override { return columnName("Y", historyUnit(), false); }

    double a = 0.0;
    double b = 0.0;
    double x = 0.0;
    double y = 0.0;
};

} // namespace k6200
