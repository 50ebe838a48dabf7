#pragma once

// 1x amplitude and phase (DataType 10): amplitude and phase (degrees) per result; its trends add
// the real and imaginary parts, and the history trend keeps the speed.

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferAps : public DataBuffer {
public:
    DataBufferAps();

    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 16; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    uint32_t getLiveTrendColumnCount() const override { return 4; }
    void pushTrend() override;
    void rebuildHistoryTrend() override;
    bool setLimitChecker(AlarmCondition* condition) override;
    // Under the lock: a missing or faulty result fails, else the condition decides.
    bool checkLimits() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;
    bool hasTrendValues() const override { return true; }
    bool historyHasSpeed() const override { return true; }
    std::string trendValue1Name() const override { return columnName("amplitude", historyUnit(), true); }
    std::string trendValue2Name() const override { return columnNameText("phase", "\xB0", false); }
    std::string trendValue3Name() const override { return columnName("real", historyUnit(), true); }
    std::string trendValue4Name() const override { return columnName("imag", historyUnit(), true); }

    double amplitude = 0.0;
    double phase = 0.0;
};

} // namespace k6200
