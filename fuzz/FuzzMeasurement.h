#pragma once

// A measurement node of the kind an input byte picks, with its result buffer, for the targets
// that read a node's files.

#include <cstdint>
#include <memory>

#include "core/buffer/DataBuffer.h"
#include "core/project/TreeNode.h"

namespace fuzz {

struct FuzzMeasurement {
    static constexpr uint32_t nodeId = 7;

    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;

    // Every measurement type in turn as the byte counts up.
    explicit FuzzMeasurement(uint8_t kind);
};

} // namespace fuzz
