#pragma once

#include <cstdint>
#include <string>

namespace k6200 {
struct Unit;
}

// The words the processors' set-up messages fill into the "Messages" formats: the measurement
// type's name, a unit and a band edge as the user sees them; "???" for what is absent.
std::wstring setupTypeText(uint32_t type);
std::wstring setupUnitText(const k6200::Unit* unit);
// The frequency in the display's frequency unit, "%.1f" without trailing zeros, unit appended.
std::wstring setupFrequencyText(double frequency);
