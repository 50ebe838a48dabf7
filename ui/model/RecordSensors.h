#pragma once

// The sensors a route point was measured with, against those of the instrument's only unit: which
// differ, the lines that tell the user, and taking them over.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace k6200 {
struct MeasurementSet;
struct MeasuringUnit;
} // namespace k6200

class RecordSensors {
public:
    using ChannelFlags = std::array<uint8_t, 4>;

    // acUsed and dcUsed: the AC and DC positions the point's measurements use; a displacement
    // probe's gap channel counts as used too.
    RecordSensors(const k6200::MeasurementSet& stored, ChannelFlags acUsed, ChannelFlags dcUsed);

    // Marks the used positions with a stored sensor in the unit; true when one of them was not
    // marked before or its sensor differs (a named sensor by its name and axis only).
    bool compareAndMark(k6200::MeasuringUnit& unit) const;
    // "name on channel: summary" per used position with a stored sensor, AC first.
    std::vector<std::wstring> lines() const;
    // The stored sensors into the unit, but for named ones the unit carries already.
    void adopt(k6200::MeasuringUnit& unit) const;

    const ChannelFlags& dcUsed() const { return dc_; }

private:
    const k6200::MeasurementSet& stored_;
    ChannelFlags ac_;
    ChannelFlags dc_;
};
