#pragma once

#include <cstdint>
#include <optional>

#include "core/measure/WindowParam.h"
#include "core/project/TreeNode.h"
#include "core/units/Unit.h"

// The fixed measurement a page runs on its own, outside any project: the type and the values the
// page sets. A value left empty keeps the type's default.
struct MeasurementNodeSpec {
    uint32_t type = 0;
    uint32_t id = 1;
    uint8_t channel = 0;
    float fmin = 0.0f;
    float fmax = 0.0f;
    std::optional<uint32_t> samples = std::nullopt;
    std::optional<uint32_t> lines = std::nullopt;
    uint8_t averages = 1;
    std::optional<uint8_t> overlap = std::nullopt;
    std::optional<uint8_t> triggerControl = std::nullopt;
    std::optional<k6200::WindowParam> window = std::nullopt;
    k6200::Unit unit {};
};

// A new measurement node of the described type with the described values.
k6200::TreeNode measurementNode(const MeasurementNodeSpec& spec);
