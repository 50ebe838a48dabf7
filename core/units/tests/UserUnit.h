#pragma once

#include <cstdint>

#include "core/units/Unit.h"

namespace testing_support {

// A unit with a text of the user's, in the code page given.
inline k6200::Unit userUnit(const char* text, uint32_t codePage)
{
    k6200::Unit unit;
    unit.setUserChars(text, codePage);
    return unit;
}

} // namespace testing_support
