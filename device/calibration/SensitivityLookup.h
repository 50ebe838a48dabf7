#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "device/calibration/CalibProcedureConfig.h"

// How two units of one group relate: a value of the unit times factor is in the group's base
// quantity, and order counts integrations from acceleration.
struct UnitRelationEntry {
    std::wstring_view name;
    std::wstring_view group;
    double factor;
    int32_t order;
};

// The fixed table, searched in order; names compare exactly.
const UnitRelationEntry* findUnitRelation(std::wstring_view name);
// factor and order from the first unit to the second, the texts trimmed of white space; false
// (factor 1, order 0) when either is unknown or the groups differ. Equal texts relate by 1 and 0.
bool unitRelation(std::wstring_view from, std::wstring_view to, double& factor, int32_t& order);
// The key nearest to the value (the smaller of two equally near ones); 0 for an empty map.
template <typename Value> double nearestKey(const std::map<double, Value>& map, double value)
{
    double best = 0.0;
    bool first = true;
    for (const auto& entry : map) {
        if (first || std::abs(entry.first - value) < std::abs(best - value)) {
            best = entry.first;
            first = false;
        }
    }
    return best;
}

// The scale factor from the filtered samples of a sensor to the output unit, and the
// integrations the filters must apply, with the sensor's sensitivity from the settings or from a
// sensitivities file (lines of frequency; amplitude; sensitivity;).
class SensitivityLookup {
public:
    // A sensitivities file holds a line per calibrated point; a larger file is not read.
    static constexpr size_t maxFileBytes = 1024 * 1024;

    // A relative sensitivities file lies in the folder.
    SensitivityLookup(const CalibProcedureConfig::Sensor& sensor, std::wstring_view outputUnit, double frequency,
        double amplitude, const std::filesystem::path& folder = {});

    double factor = 1.0;
    int32_t order = 0;
    std::wstring errorText;
    double frequency = 0.0;
    double amplitude = 0.0;
    double tableFrequency = 0.0;
    double tableAmplitude = 0.0;
    double sensitivity = 0.0;
    bool fromTable = false;
    std::map<double, std::map<double, double>> table;

private:
    bool loadFile(const std::filesystem::path& file);
};
