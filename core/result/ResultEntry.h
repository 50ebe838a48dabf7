#pragma once

// One stored result as the index knows it: where its record lies, its header, and the definition
// and sensors that were valid for it (carried forward from the latest blocks at or before it).

#include <array>
#include <cstdint>

#include "core/measure/MeasParams.h"
#include "core/result/ChannelSensors.h"
#include "core/result/ResultHeader.h"

struct ResultEntry {
    uint64_t recordPosition = 0;
    ResultHeader header;
    k6200::MeasParams params;
    ChannelSensors sensors;
    // Single-value types keep their values here (one to three), binary input its byte; the other
    // types are read from the file at the data position when selected.
    std::array<double, 3> values {};
    uint8_t binaryValue = 0;
    uint64_t dataPosition = 0;
};
