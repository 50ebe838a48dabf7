#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/protocol/FrameSocket.h"

namespace monitor_test {

// A peer that answers every request with the given payload, or never when there is none. Clients
// must be gone before it ends.
class ScriptedPeer {
public:
    explicit ScriptedPeer(std::optional<std::vector<uint8_t>> reply)
        : reply_(std::move(reply))
    {
        listener_.listen("127.0.0.1", 0);
        thread_ = std::thread([this] {
            const int fd = listener_.accept();
            if (fd < 0) {
                return;
            }
            r2616::R2600Socket connection(fd);
            std::vector<uint8_t> request;
            while (connection.receiveFrame(request) == r2616::SQLSOCK_OK) {
                if (request.size() >= 4) {
                    std::lock_guard lock(mutex_);
                    commands_.push_back(static_cast<int32_t>(request[0] | request[1] << 8 | request[2] << 16 | request[3] << 24));
                }
                if (reply_) {
                    connection.sendFrame(reply_->data(), reply_->size());
                }
            }
        });
    }
    ~ScriptedPeer()
    {
        listener_.shutdown();
        thread_.join();
    }
    uint16_t port() const { return listener_.localPort(); }
    // The command codes of the requests so far.
    std::vector<int32_t> commands()
    {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    std::mutex mutex_;
    std::vector<int32_t> commands_;
    std::optional<std::vector<uint8_t>> reply_;
    r2616::R2600SocketServer listener_;
    std::thread thread_;
};

} // namespace monitor_test
