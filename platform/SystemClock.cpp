/*
 * Sets the machine's clock either directly by system call or by asking the time service over the
 * system bus. Each service function opens its own bus connection and closes it before returning,
 * so calls share no state.
 */
#include "platform/SystemClock.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>

namespace platform {

bool setSystemClock(std::time_t seconds, int milliseconds)
{
    // The nanosecond field must stay below a full second, so milliseconds runs from 0 to 999: 250
    // becomes 250,000,000.
    const timespec value { seconds, static_cast<long>(milliseconds) * 1'000'000L };
    return clock_settime(CLOCK_REALTIME, &value) == 0;
}

} // namespace platform

namespace platform {

namespace {

constexpr const char* timeService = "org.freedesktop.timedate1";
constexpr const char* timePath = "/org/freedesktop/timedate1";

} // namespace

std::optional<std::string> setClockThroughTimeService(std::time_t seconds)
{
    sd_bus* bus = nullptr;
    if (const int code = sd_bus_open_system(&bus); code < 0) {
        return std::string(std::strerror(-code));
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int64_t microseconds = static_cast<int64_t>(seconds) * 1'000'000;
    // The two zeros ask for an absolute time rather than an offset, and for no interactive
    // password prompt.
    const int code = sd_bus_call_method(bus, timeService, timePath, timeService, "SetTime", &error, nullptr, "xbb",
        microseconds, 0, 0);
    std::optional<std::string> refusal;
    if (code < 0) {
        // Where no message came, the text is made from code, a negative errno.
        refusal = error.message != nullptr ? std::string(error.message) : std::string(std::strerror(-code));
    }
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return refusal;
}

bool timeServiceAvailable()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) {
        return false;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int ntp = 0;
    const bool answered
        = sd_bus_get_property_trivial(bus, timeService, timePath, timeService, "NTP", &error, 'b', &ntp) >= 0;
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return answered;
}

} // namespace platform
