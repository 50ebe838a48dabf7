#pragma once

// Binary input (DataType 18): one byte per result, tested against an alarm state.

#include "core/buffer/DataBuffer.h"

namespace k6200 {

class DataBufferBinary : public DataBuffer {
public:
    bool isBinaryKind() const override { return true; }
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 1; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override { value = 0; }
    uint32_t writeData(Stream& stream) override { return stream.writeU8(value) ? 1 : 0; }
    bool readStoredData(uint32_t i) override;
    bool setLimitChecker(AlarmCondition* condition) override;
    // Under the lock: a missing or faulty result fails, else the condition decides.
    bool checkLimits() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;

    uint8_t value = 0;
};

} // namespace k6200
