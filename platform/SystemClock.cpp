#include "platform/SystemClock.h"

namespace platform {

bool setSystemClock(std::time_t seconds, int milliseconds)
{
    const timespec value { seconds, static_cast<long>(milliseconds) * 1'000'000L };
    return clock_settime(CLOCK_REALTIME, &value) == 0;
}

} // namespace platform
