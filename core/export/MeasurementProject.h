#pragma once

// A new analyser project made from a measurement that is running outside any project.

#include <cstdint>
#include <string_view>

namespace k6200 {

class DataBuffer;
struct MeasurementSet;

// A measuring place (with the given settings, or the default ones) and one live measurement with
// its current result; the caller holds the buffer's lock. Any failure gives 24 and removes the
// new folder, which carries "error.orv" while it is being made.
int32_t createMeasurementProject(
    std::wstring_view root, std::wstring_view name, const MeasurementSet* placeSettings, DataBuffer& live);

} // namespace k6200
