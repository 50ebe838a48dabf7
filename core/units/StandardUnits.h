#pragma once

#include <span>

#include "core/units/Unit.h"

namespace k6200 {

// The units a measurement or a limit can be given, in the order their lists offer them.
std::span<const Unit> standardUnits();

} // namespace k6200
