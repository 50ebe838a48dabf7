#pragma once

#include <cstdint>
#include <vector>

#include "core/measure/SensorAC.h"

namespace k6200 {
class Stream;
}

// What the deflection-shape page keeps of its view between sessions.
struct WexViewSettings {
    static constexpr uint32_t blockBytes = 22;

    int32_t referenceDirection = 1; // the reference of a frequency-response project
    double animationFrequency = 50.0; // Hz of the spectral line a frequency response animates
    int32_t currentDirection = 1;
    uint8_t hideMeasured = 0;
    uint8_t blinkUnmeasured = 0;

    bool equals(const WexViewSettings& other) const;
    bool write(k6200::Stream& stream) const;
    // Over the defaults: a shorter block keeps those of the missing fields.
    bool read(k6200::Stream& stream);
};

namespace wex {

// The settings file "wex": version 1, the view settings, then up to two sensors each behind a
// presence byte. Throws wex::Exception with the stream's code.
void writeSettingsFile(k6200::Stream& stream, const WexViewSettings& settings,
    const std::vector<k6200::SensorAC>& sensors);
void readSettingsFile(k6200::Stream& stream, WexViewSettings& settings, std::vector<k6200::SensorAC>& sensors);

} // namespace wex
