#pragma once

// Ultrasound (DataType 27): level (dB) and crest factor, computed from two private overall
// measurements of the 30 to 50 kHz band, one true peak and one crest.

#include "core/buffer/DataBuffer.h"
#include "core/buffer/PrivateMeasurements.h"

namespace k6200 {

class DataBufferUltrasound : public DataBuffer {
public:
    DataBufferUltrasound();

    bool isValueKind() const override { return true; }
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 16; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    uint32_t getLiveTrendColumnCount() const override { return 2; }
    void pushTrend() override;
    void rebuildHistoryTrend() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;
    bool hasTrendValues() const override { return true; }
    std::string trendValue1Name() const override { return columnNameText("dB", "-", false); }
    std::string trendValue2Name() const override { return columnNameText("crest", "-", false); }

    double level = 0.0;
    double crest = 0.0;
    // True peak, then crest.
    PrivateMeasurements detectors;
};

} // namespace k6200
