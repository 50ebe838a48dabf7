#pragma once

// What a measuring place fixes for the measurements under it: the sensors of the four AC and
// four DC inputs and of the tacho input, trigger and run-up, machine classes, bearings.

#include <array>
#include <cstdint>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "core/project/BearingSetting.h"
#include "core/project/IsoMachineClass.h"
#include "core/project/TriggerSettings.h"

namespace k6200 {

class Stream;

struct MeasurementSet {
    static constexpr uint32_t acSensorCount = 4;
    static constexpr uint32_t dcSensorCount = 4;
    static constexpr uint32_t tachoSensorCount = 1;
    static constexpr uint32_t channelCount = 4;

    std::array<SensorAC, acSensorCount> acSensors;
    std::array<SensorDC, dcSensorCount> dcSensors;
    SensorTacho tachoSensor;
    TriggerSettings trigger;
    std::array<IsoMachineClass, channelCount> isoClasses;
    std::array<BearingSetting, channelCount> bearings;
    double placeSpeed = 0.0; // used by the analyser when positive and no other speed is given
    uint32_t settlingProlongation = 0;

    // The first channel carries the accelerometer of a new measuring place.
    MeasurementSet();
    static const MeasurementSet& defaultRecord();

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    // Exactly four AC, four DC and one tacho record follow whatever counts the block states.
    bool read(Stream& stream);
    bool equals(const MeasurementSet& other) const;
};

} // namespace k6200
