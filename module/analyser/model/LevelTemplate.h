#pragma once

#include "core/project/TreeNode.h"

namespace k6200 {

// The node a new project or tree item of a level (node kind 0 to 3, clamped) starts from: a
// measuring set takes the settings of the first unit's set-up, a measurement the default one.
TreeNode levelTemplate(int level);

} // namespace k6200
