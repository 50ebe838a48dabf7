#pragma once

// Unit texts typed on sensors and calibration references, related through a common base text
// so the calibration can compare sensitivities given in different units.

#include <span>
#include <string_view>

namespace k6200 {

struct UnitTextEntry {
    std::wstring_view text;
    std::wstring_view base;
    double factor; // one unit of text = factor x one unit of base
    int order; // integrations from the base quantity to this one, written negative
};

std::span<const UnitTextEntry> unitTextTable();
// Exact, case-sensitive lookup in table order; null when the text is not in the table.
const UnitTextEntry* findUnitText(std::wstring_view text);
// Two texts with the same base: one `from` is ratio x one `to`, and `from` lies orderDifference
// integration orders above `to`. False when either is unknown or their bases differ.
bool relateUnitTexts(std::wstring_view from, std::wstring_view to, double& ratio, int& orderDifference);

} // namespace k6200
