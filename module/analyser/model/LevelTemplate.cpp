/*
 * Turns a level number into a fresh node: the level is clamped and becomes the kind, and kinds
 * with settings are then filled in.
 */
#include "module/analyser/model/LevelTemplate.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"

namespace k6200 {

TreeNode levelTemplate(int level)
{
    const int kind = std::clamp(level, 0, 3);
    TreeNode node;
    node.content.setKind(static_cast<uint32_t>(kind));
    if (kind == NodeMeasPlace) {
        // Without a set-up the node stays as setKind left it.
        if (const MeasurementSet* setup = InstrumentState::instance().unitSetup(0)) {
            *node.content.measurementSet() = *setup;
        }
    } else if (kind == NodeMeasurement) {
        node.initDefaultMeasurement();
    }
    return node;
}

} // namespace k6200
