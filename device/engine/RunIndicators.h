#pragma once

#include "core/instrument/ModuleStatus.h"
#include "device/source/EndOfData.h"

// The further flags of the unit status that the measuring module sets, beside the source's end of
// data. Waiting for a trigger is the status's own flag word bit.
constexpr int WaitingForRetrigFlag = 2;
constexpr int WriteErrorFlag = 3;
static_assert(WaitingForRetrigFlag != EndOfDataFlag && WriteErrorFlag != EndOfDataFlag);

inline bool waitingForRetrig(const k6200::ModuleStatus& status)
{
    return status.furtherFlag(WaitingForRetrigFlag);
}

inline bool writeError(const k6200::ModuleStatus& status)
{
    return status.furtherFlag(WriteErrorFlag);
}
