#pragma once

// "R2616_Server.ini" beside the program, section "Server":
//   Port=26160              the TCP port
//   BindAddress=0.0.0.0     the local IPv4 address to listen on
//   AllowedPeers=a, b       addresses besides loopback that may change files, programs, the
//                           engine, the clock or the power (the status and read commands stay open)
//   RebootCommand=systemctl reboot
//   PowerOffCommand=systemctl poweroff
//   MaxConnections=256      connections served at once; one more is closed as it comes
//   FrameTimeout=30         seconds a peer may fall silent in the middle of a frame before its
//                           connection is dropped (silence between requests is no fault)
// A missing file or key, or a value out of range, keeps the default.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace r2616 {

struct ServerSettings {
    uint16_t port = 26160;
    std::string bindAddress = "0.0.0.0";
    std::vector<std::string> allowedPeers;
    std::vector<std::string> rebootCommand { "systemctl", "reboot" };
    std::vector<std::string> powerOffCommand { "systemctl", "poweroff" };
    uint32_t maxConnections = 256;
    std::chrono::milliseconds frameTimeout { 30'000 };

    static ServerSettings load(const std::filesystem::path& file);
    // Loopback and the allow-list.
    bool mayChange(const std::string& peerAddress) const;
};

} // namespace r2616
