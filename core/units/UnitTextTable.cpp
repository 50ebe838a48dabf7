/*
 * Relates units known only by their text through a common base, a factor and an order, without the
 * unit types.
 */
#include "core/units/UnitTextTable.h"

#include <array>

namespace k6200 {

namespace {

constexpr std::array<UnitTextEntry, 10> table = { {
    { L"V", L"V", 1.0, 0 },
    { L"mV", L"V", 0.001, 0 },
    { L"g", L"m/s2", 9.81, 0 },
    { L"m/s2", L"m/s2", 1.0, 0 },
    { L"mm/s", L"m/s2", 0.001, -1 },
    { L"um", L"m/s2", 1e-6, -2 },
    { L"\u00B5m", L"m/s2", 1e-6, -2 },
    { L"in/s", L"m/s2", 0.0254, -1 },
    { L"mil", L"m/s2", 0.0000254, -2 },
    { L"???", L"???", 1.0, 0 },
} };

} // namespace

std::span<const UnitTextEntry> unitTextTable()
{
    return table;
}

const UnitTextEntry* findUnitText(std::wstring_view text)
{
    for (const UnitTextEntry& entry : table) {
        // Exact, case-sensitive match, hence the separate rows for "um" and "µm".
        if (entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

bool relateUnitTexts(std::wstring_view from, std::wstring_view to, double& ratio, int& orderDifference)
{
    const UnitTextEntry* a = findUnitText(from);
    const UnitTextEntry* b = findUnitText(to);
    if (!a || !b || a->base != b->base) {
        return false;
    }
    // From mm/s to in/s the ratio is 0.001 / 0.0254 = 0.03937 and the order difference 0; from um
    // to g the difference is -2. On failure neither output is written.
    ratio = a->factor / b->factor;
    orderDifference = a->order - b->order;
    return true;
}

} // namespace k6200
