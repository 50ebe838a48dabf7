#pragma once

#include <ctime>

namespace platform {

// Sets the machine's clock (UTC); false when the system refuses, as it does for a program without
// the right to set the time.
bool setSystemClock(std::time_t seconds, int milliseconds);

} // namespace platform
