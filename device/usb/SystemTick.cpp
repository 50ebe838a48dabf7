/*
 * Milliseconds are built in 64 bits and then cut to 32, while one function-local atomic holds the
 * shared resume tick.
 */
#include "device/usb/SystemTick.h"

#include <ctime>

uint32_t systemTickCount()
{
    timespec now {};
    // CLOCK_BOOTTIME also counts suspended time, so a standby shows up in tick differences.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<uint32_t>(
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

std::atomic<uint32_t>& lastResumeTick()
{
    static std::atomic<uint32_t> tick { 0 };
    return tick;
}
