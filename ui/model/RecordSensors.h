#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace k6200 {
struct MeasuringUnit;
struct MeasurementSet;
} // namespace k6200

// A measuring point keeps the sensors it was measured with. Before it is measured again, those
// sensors are taken into the measuring unit, and the user is told when they differ from the
// unit's own.
struct RecordSensorUse {
    std::array<bool, 4> ac {};
    std::array<bool, 4> dc {};
};

struct RecordSensorAdoption {
    // Every used position was taken over before and still equals the unit's sensor.
    bool equal = true;
    // One line per used position with a stored sensor: "<name> on <channel>: <summary>".
    std::vector<std::wstring> lines;
};

// Takes the stored settling prolongation, adds the DC gap channels of stored displacement probes to
// the used positions, marks the used positions in the unit and compares them. When they differ the
// stored sensors are copied into the unit, except a named one that carries the unit's name and
// axis already.
RecordSensorAdoption adoptRecordSensors(k6200::MeasuringUnit& unit, const k6200::MeasurementSet& stored, RecordSensorUse used);
