/*
 * Takes an inhibitor lock from the login manager over the system bus and holds it as an open file
 * descriptor, which the destructor closes to end the lock.
 */
#include "platform/SleepInhibitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<SleepInhibitor> SleepInhibitor::take(const char* what, const char* why)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) {
        return nullptr;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int fd = -1;
    if (sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
            "Inhibit", &error, &reply, "ssss", what, "Orv", why, "block")
        >= 0) {
        int received = -1;
        // The reply owns the descriptor it carries: keep a copy of our own.
        if (sd_bus_message_read(reply, "h", &received) >= 0) {
            // The copy is numbered 3 or higher, clear of the standard streams, and closes on exec,
            // so a started program cannot keep the lock alive.
            fd = fcntl(received, F_DUPFD_CLOEXEC, 3);
        }
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<SleepInhibitor>(new SleepInhibitor(fd));
}

SleepInhibitor::~SleepInhibitor()
{
    close(fd_);
}

} // namespace platform
