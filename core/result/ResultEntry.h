#pragma once

// One stored result as the index knows it: where its record lies, its header, and the definition
// and sensors that were valid for it (carried forward from the latest blocks at or before it).

#include <array>
#include <cstdint>
#include <memory>

#include "core/measure/MeasParams.h"
#include "core/result/ChannelSensors.h"
#include "core/result/ResultHeader.h"

// The definition and the sensor records valid from one record that carries blocks up to the next.
struct ResultBlocks {
    k6200::MeasParams params;
    ChannelSensors sensors;

    // A default definition and sensors, shared by every entry that was given none.
    static const std::shared_ptr<const ResultBlocks>& defaults();
};

struct ResultEntry {
    uint64_t recordPosition = 0;
    ResultHeader header;
    // Shared by all entries of one run of records, so an index of thousands of results holds each
    // definition once instead of a copy per entry.
    std::shared_ptr<const ResultBlocks> blocks = ResultBlocks::defaults();
    // Single-value types keep their values here (one to three), binary input its byte; the other
    // types are read from the file at the data position when selected.
    std::array<double, 3> values {};
    uint8_t binaryValue = 0;
    uint64_t dataPosition = 0;

    const k6200::MeasParams& params() const { return blocks->params; }
    const ChannelSensors& sensors() const { return blocks->sensors; }
};
