#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/measure/SensorAC.h"

namespace k6200 {
class MeasParams;
}

namespace wex {

// What changed between the sensors stored with a project's results and those on the inputs now:
// a changed unit is an error (the results would not fit together), a changed sensitivity or ICP
// supply a warning. One line per change: "channel: what (stored - present)".
struct SensorChanges {
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
};

// Stored sensor i belongs to input i of the definition; present gives the sensor on a global AC
// channel now, or null. Inputs the definition lacks and channels without a sensor are skipped.
SensorChanges compareSensors(const std::vector<k6200::SensorAC>& stored, const k6200::MeasParams& definition,
    const std::function<const k6200::SensorAC*(int32_t channel)>& present);

} // namespace wex
