#pragma once

// What the viewer asks of the computer it runs on, in local mode only: the state of the server's
// service, whether the signal analyser runs, and the actions of its three buttons. The window asks
// through this interface, so a test stands in for the system's service manager.

#include <cstdint>
#include <filesystem>

namespace monitor {

class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // The ServiceBits of the server's service; 0 when it is not installed.
    virtual uint8_t serviceState() = 0;
    virtual bool analyserRunning() = 0;
    // The actions return at once; the next poll shows what became of them.
    virtual void startService() = 0;
    virtual void stopService() = 0;
    virtual void runUnitProgram(const std::filesystem::path& program) = 0;
};

} // namespace monitor
