#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace platform {

// Sets the machine's clock (UTC); false when the system refuses, as it does for a program without
// the right to set the time.
bool setSystemClock(std::time_t seconds, int milliseconds);

// Sets the clock through the system's time service, which checks the caller's right to do it;
// the service's reason when it refuses (no right, network time on, no service), else none.
std::optional<std::string> setClockThroughTimeService(std::time_t seconds);
// Whether the time service answers at all; without it the clock cannot be set from the program.
bool timeServiceAvailable();

} // namespace platform
