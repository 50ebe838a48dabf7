#pragma once

// Phase shift between two channels (DataType 24): amplitude ratio, phase shift (degrees) and
// coherence, computed from two private 1x amplitude and phase measurements.

#include "core/buffer/DataBuffer.h"
#include "core/buffer/PrivateMeasurements.h"

namespace k6200 {

class DataBufferPhaseShift : public DataBuffer {
public:
    DataBufferPhaseShift();

    bool isValueKind() const override { return true; }
    void resize(uint32_t) override { }
    uint32_t getDataSize(uint32_t) const override { return 24; }
    bool exportToOld(DataBufferOld& old) override;
    bool importFromOld(const DataBufferOld& old) override;
    void init() override;
    uint32_t writeData(Stream& stream) override;
    bool readStoredData(uint32_t i) override;
    uint32_t getLiveTrendColumnCount() const override { return 5; }
    void pushTrend() override;
    void rebuildHistoryTrend() override;
    void updateStatisticsFromEntry(const ResultEntry& entry) override;
    void updateStatistics() override;
    bool hasTrendValues() const override { return true; }
    std::string trendValue1Name() const override { return columnNameText("amplitude", "-", false); }
    std::string trendValue2Name() const override { return columnNameText("phase", "\xB0", false); }
    std::string trendValue3Name() const override { return columnNameText("coherence", "-", false); }
    std::string trendValue4Name() const override { return columnNameText("real", "-", false); }
    std::string trendValue5Name() const override { return columnNameText("imag", "-", false); }

    // Before a run: the two 1x measurements take the channels and the rate of this definition.
    void prepareChannels();

    double ratio = 0.0;
    double phase = 0.0;
    double coherence = 0.0;
    // Channel 1 and channel 2.
    PrivateMeasurements channels;

private:
    static void pushRow(TrendBuffer& trend, const ResultHeader& result, double ratio, double phase, double coherence);
};

} // namespace k6200
