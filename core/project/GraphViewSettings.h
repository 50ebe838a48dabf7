#pragma once

// The view choices of the graph of one measurement node, edited in the graph properties dialog.

#include <array>
#include <cstdint>

namespace k6200 {

class Stream;

struct GraphViewSettings {
    static constexpr uint32_t blockBytes = 121;
    // Bases of the periodic cursor, one byte each; at most one is set.
    enum PeriodBase { PeriodSpeed, PeriodFtf, PeriodBsf, PeriodBpfo, PeriodBpfi, PeriodBaseCount };

    uint8_t reservedFlag1 = 1; // kept for the graphs
    uint32_t frespView = 3;
    uint32_t orbitView = 0;
    uint32_t apsView = 0;
    uint32_t spectrumView = 0;
    uint32_t scaleMode = 0; // 0 max, 1 auto, 2 user
    double userScale = 1.0;
    double reservedValue1 = 1.0; // kept for the graphs
    uint32_t axisX = 0;
    uint32_t axisY = 0;
    uint8_t reservedFlag2 = 0; // kept for the graphs; no part of equality
    uint32_t axisZ = 0;
    double dbRange = 100.0;
    uint8_t ordersTable = 0;
    uint8_t primaryCursor = 0;
    uint32_t spectrumCursor = 0; // 0 single, 1 harmonic, 2 sideband, 3 delta
    uint32_t cursorType = 0; // 0 single, 1 periodic, 2 delta
    uint8_t bearingFaults = 0;
    uint32_t orderZ = 0;
    uint32_t detector = 0; // 0 RMS, 1 0-P, 2 P-P
    uint8_t peaksList = 0;
    uint8_t statisticsTable = 0;
    double reservedValue2 = 120.0; // kept for the graphs
    std::array<uint8_t, PeriodBaseCount> periodBase {};
    uint8_t synchTable = 0;
    uint32_t trendSpectrumView = 0;
    uint32_t display = 0; // 0 value, 1 trend
    uint32_t graphLines = 0; // 0 continuous, 1 discrete
    uint32_t phaseShiftView = 0;
    uint32_t timeView = 0;
    uint32_t filteredOrbitView = 0;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const GraphViewSettings& other) const;

    bool hasSpacedCursor() const { return cursorType == 1 || cursorType == 2; }
    bool hasSpacedSpectrumCursor() const { return spectrumCursor == 2 || spectrumCursor == 3; }
    void clearPeriodicBase() { periodBase.fill(0); }
};

} // namespace k6200
