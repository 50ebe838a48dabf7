#pragma once

#include "signal/morav/MoravRecord.h"
#include "text/format/BoundCode.h"

#include <array>
#include <cstdint>
#include <string>

namespace k6200 {
class DataBufferMorav;
struct Unit;
} // namespace k6200

// Segments of a bar of 20 (0 for an empty bar).
int moravSegments(uint8_t bar);

// Shares of the velocity overall's power, in percent.
struct MoravDistribution {
    double unbalance = 0.0;
    double misalignment = 0.0;
    double looseness = 0.0;
    double other = 0.0;
};
MoravDistribution moravDistribution(const MoravRecord& record);

// The verdict's lines: the condition, the largest fault when the velocity is beyond its limit,
// and a bearing failure when the acceleration is.
std::wstring moravVerdict(const MoravRecord& record);

// What the graph and the module page show of the fault-source expert's presented result, with
// the two overall values in the display units chosen for the graph.
class MoravReadout {
public:
    explicit MoravReadout(k6200::DataBufferMorav& buffer);

    // The display units of the acceleration (value 2, measured in g) and the velocity (value 1,
    // measured in mm/s) with their detector; a unit the value cannot be shown in keeps factor 1.
    void setAccelerationUnit(const k6200::Unit* unit, BoundCode detection);
    void setVelocityUnit(const k6200::Unit* unit, BoundCode detection);

    // Segments of value 1, value 2, unbalance, misalignment, looseness and other.
    std::array<int, 6> segments() const;
    MoravDistribution distribution() const;
    std::wstring accelerationText() const;
    std::wstring velocityText() const;
    std::wstring isoClass() const;
    int32_t isoZone() const;
    std::wstring isoZoneLimitText() const;
    double speed() const;
    std::wstring verdict() const;

private:
    struct Display {
        double factor = 1.0;
        std::wstring label;
    };
    // The presented result; false without one.
    bool presented(MoravRecord& record) const;
    std::wstring valueText(double value, const Display& display) const;
    static void setDisplay(Display& display, const k6200::Unit& measured, const k6200::Unit* unit, BoundCode detection);

    k6200::DataBufferMorav& buffer_;
    Display acceleration_;
    Display velocity_;
};
