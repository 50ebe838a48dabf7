#pragma once

#include <array>
#include <cstdint>

#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "device/source/SourceStatus.h"

// What a source needs of the measuring unit it serves: its number and channel count, its
// sensors, the run's trigger settings and its status.
struct SourceUnit {
    // 0 measuring hardware, 1 replayed record, 2 demo file, 3 sound card, 4 computed signals.
    uint32_t kind = 0;
    int32_t unitNumber = 0;
    int32_t channelCount = 4;
    std::array<k6200::SensorAC, 4> acSensors {};
    std::array<k6200::SensorDC, 4> dcSensors {};
    k6200::SensorTacho tacho {};
    // Run trigger: source (1 = external), edge (0 = rising) and the external threshold in volts.
    int32_t triggerMode = 0;
    int32_t triggerEdge = 0;
    float externalThreshold = 0.0f;
    // Seconds added to the settling of every run.
    uint32_t settlingProlongation = 0;
    SourceStatus status;
};
