#pragma once

// The rules of each measurement type that read or change its definition. They sit with the type's
// entry in the types' table (MeasurementKinds.cpp), so that a type's rules are found and added in
// one place; MeasParams asks them instead of switching on the type.

#include <cstdint>

#include "core/measure/MeasParams.h"

namespace k6200 {

struct MeasurementRules {
    // The type's record with its defaults.
    MeasParams::TypeParams (*record)();
    // Whether two definitions of the type have equal fields, windows only when compareWindows.
    bool (*sameFields)(const MeasParams& a, const MeasParams& b, bool compareWindows);
    // Whether results of two unequal definitions of the type can still be kept side by side.
    bool (*sameCompatibilityFields)(const MeasParams& a, const MeasParams& b);
    // Takes over the fields of the old definition that keep their meaning in the changed one,
    // which holds the type's defaults. system 1: imperial.
    void (*carryOver)(MeasParams& changed, const MeasParams& old, int32_t system);
};

// The rules of the type; types without a record and unknown values share rules that compare
// nothing and carry nothing over.
const MeasurementRules& measurementRules(uint32_t type);

} // namespace k6200
