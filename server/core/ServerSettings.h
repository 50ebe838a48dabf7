#pragma once

// "R2616_Server.ini" beside the program, section "Server":
//   Port=26160              the TCP port
//   BindAddress=0.0.0.0     the local IPv4 address to listen on
//   AllowedPeers=a, b       addresses besides this computer's own clients (127.0.0.1, ::1) that may
//                           connect and change files, programs, the engine, the clock or the power
//   WatchPeers=a, b         addresses that may connect for the status and read commands alone;
//                           any other peer is closed as it comes
//   RebootCommand=systemctl reboot
//   PowerOffCommand=systemctl poweroff
//   MaxConnections=256      connections served at once; one more is closed as it comes
//   MaxPeerConnections=32   connections of one other computer at once; the other computers
//                           together leave as many free for this computer's own clients
//   FrameTimeout=30         seconds a peer may fall silent in the middle of a frame before its
//                           connection is dropped
//   FrameDeadline=300       seconds a frame may take from its first byte to its last before its
//                           connection is dropped, unless it keeps the pace of FrameMinRate
//   FrameMinRate=1024       bytes a second a frame must bring over each stretch of FrameDeadline
//                           seconds to be given one more: a large file over a slow but steady link
//                           comes whole, a peer trickling its bytes is dropped (0: every frame
//                           must be whole within FrameDeadline)
//   IdleTimeout=300         seconds a connection may stay silent between requests before it is
//                           closed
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
    std::vector<std::string> watchPeers;
    uint32_t maxConnections = 256;
    uint32_t maxPeerConnections = 32;
    std::chrono::milliseconds frameTimeout { 30'000 };
    std::chrono::milliseconds frameDeadline { 300'000 };
    uint32_t frameMinRate = 1024;
    std::chrono::milliseconds idleTimeout { 300'000 };

    static ServerSettings load(const std::filesystem::path& file);
    // A client of this computer: the addresses its programs connect from.
    static bool isLocal(const std::string& peerAddress);
    // Local clients and the allow-list.
    bool mayChange(const std::string& peerAddress) const;
    // Those and the watchers.
    bool mayConnect(const std::string& peerAddress) const;
    // The connections that the other computers together may hold.
    uint32_t remoteConnections() const;
};

} // namespace r2616
