#pragma once

// One client connection of the command server: requests answered one after the other, each with
// one reply frame, until the client leaves, a frame is broken or stalls longer than the settings'
// frame time-out, the client stays silent between requests longer than the idle time-out, or the
// watchdog is being stopped.

#include <atomic>
#include <cstdint>
#include <string>

namespace r2616 {

class R2600Socket;
class ServerCore;

// betweenRequests is set from a reply on until the next request has come, and cleared while a
// request is carried out: a connection whose client left between requests is as good as ended.
void runConnection(
    ServerCore& core, R2600Socket& socket, int32_t number, const std::string& peer, std::atomic<bool>& betweenRequests);

} // namespace r2616
