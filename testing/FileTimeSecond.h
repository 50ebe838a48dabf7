#pragma once

#include <cstdint>

#include "core/util/FileTime.h"

namespace testing_support {

// One second in file-time ticks, the unit of the stored times.
inline constexpr int64_t kSecond = kFileTimeTicksPerSecond;

} // namespace testing_support
