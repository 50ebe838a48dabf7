#pragma once

// The texts of the regulator settings that need parsing: the list of relative steps, and the
// absolute-change and minimum-level lists of "unit,number" pairs.

#include <string_view>
#include <vector>

namespace k6200 {

struct Unit;

// The numbers of a ','-separated list that are greater than 0, in order; the default steps when
// none is.
std::vector<double> parseRelativeSteps(std::wstring_view text);

// The threshold of a value in `unit`: the number listed for the unit's own text; else, of twenty
// common units in a fixed order, the first that converts linearly into the unit and is listed, its
// number converted; else 0.
double thresholdForUnit(std::wstring_view list, const Unit* unit);

} // namespace k6200
