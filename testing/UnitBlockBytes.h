#pragma once

#include <cstdint>
#include <vector>

#include "core/units/Unit.h"
#include "testing/GoldenBytes.h"

namespace testing_support {

// The stored image of a unit record: its size, type and prefix, then an empty user text.
inline std::vector<uint8_t> unitBlock(int32_t type, int32_t prefix = k6200::PrefixNone)
{
    return GoldenBytes().u32(36).i32(type).i32(prefix).zeros(20).u32(0);
}

} // namespace testing_support
