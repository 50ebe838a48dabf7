#pragma once

// The server as a program runs it: the log and the server started in the program folder, and the
// stop that ends it, with the lines an operator reads in the log.

#include <filesystem>
#include <memory>

#include "server/core/ServerCore.h"

namespace r2616 {

class ServerService {
public:
    // Opens the log and starts the server.
    explicit ServerService(const std::filesystem::path& programFolder, bool echoLog = false,
        const WatchdogTiming& timing = {});
    // Stops it, when not stopped yet.
    ~ServerService();
    ServerService(const ServerService&) = delete;
    ServerService& operator=(const ServerService&) = delete;

    void stop();
    ServerCore* core() { return core_.get(); }

private:
    std::unique_ptr<ServerCore> core_;
};

} // namespace r2616
