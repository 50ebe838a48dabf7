#pragma once

// One measurement record of the online measurement script: the measurement's tree node and
// its alarm condition, together in one block.

#include "core/project/TreeNode.h"
#include "core/result/AlarmCondition.h"

class OnlineScriptMeasurement {
public:
    k6200::TreeNode node;
    AlarmCondition condition;

    // A type 1 measurement in the route with its default definition and no alarm; what a
    // record keeps of the parts its block does not hold.
    static const OnlineScriptMeasurement& defaultRecord();

    bool read(k6200::Stream& stream);
};
