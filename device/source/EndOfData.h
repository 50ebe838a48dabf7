#pragma once

#include "core/instrument/ModuleStatus.h"

// The source's data ended by themselves (the end of a record): a further flag of the unit status,
// which keeps the measuring loop from starting another pass.
constexpr int EndOfDataFlag = 1;

inline void setEndOfData(k6200::ModuleStatus& status, bool ended)
{
    status.setFurtherFlag(EndOfDataFlag, ended);
}

inline bool endOfData(const k6200::ModuleStatus& status)
{
    return status.furtherFlag(EndOfDataFlag);
}
