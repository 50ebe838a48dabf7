#pragma once

// The measured state of a group of measurements: 0 as soon as one of them is unmeasured,
// else the OR of their states (1 all measured, 3 all measured and at least one faulty).

#include <cstdint>

#include "core/project/TreeNode.h"

namespace k6200 {

struct MeasuredStateSum {
    uint8_t state = 0;
    bool settled = false; // an unmeasured measurement was met: the state stays 0

    void add(const TreeNode& node)
    {
        const MeasurementRecord* measurement = node.content.measurement();
        if (measurement == nullptr || settled) {
            return;
        }
        if (measurement->measuredState == 0) {
            state = 0;
            settled = true;
        } else {
            state |= measurement->measuredState;
        }
    }
};

} // namespace k6200
