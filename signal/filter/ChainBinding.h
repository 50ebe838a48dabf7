#pragma once

#include "signal/filter/FilterStage.h"
#include "signal/filter/SampleCursor.h"

#include <cstdint>

// What a processor holds of the filter bank: one or two filtered signals, the trigger and tacho
// marks aligned with the first, and the cursor that offers their samples.
struct ChainBinding {
    uint32_t outputLength = 0;
    const FilterStage* first = nullptr;
    const FilterStage* second = nullptr;
    const double* firstOutput = nullptr;
    const double* secondOutput = nullptr;
    const uint8_t* triggerMarks = nullptr;
    const uint8_t* tachoMarks = nullptr;
    SampleCursor* cursor = nullptr;
};
