#pragma once

// Single values (DataTypes 1, 6, 12, 15, 17, 20, 21, 26): overall values, speed, DC, sound
// levels, temperature. One f64 per result, a one-column trend and an alarm test.

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferStatic : public DataBuffer {
public:
    DataBufferStatic();

    bool isValueKind() const override { return true; }
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 8; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    uint32_t getLiveTrendColumnCount() const override { return 1; }
    void pushTrend() override;
    void rebuildHistoryTrend() override;
    bool setLimitChecker(AlarmCondition* condition) override;
    // Under the lock: a missing or faulty result fails, else the condition decides.
    bool checkLimits() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;
    bool hasTrendValues() const override { return true; }
    std::string trendValue1Name() const override { return columnName("Y", historyUnit(), false); }

    double value = 0.0;

private:
    // The entry's stored value, levels stored in dB made linear.
    double storedValue(const ResultEntry& entry) const;
};

} // namespace k6200
