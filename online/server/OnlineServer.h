#pragma once

// The online server: hands the result queue's packets to one outside data collector over TCP
// (port 26161). It listens on every local IPv4 address or on the configured one, serves one
// connection at a time (a new collector replaces the old one) and, when the configuration names
// the peers allowed, refuses every other. Each connection runs its exchange on a thread of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/thread/Thread.h"

namespace k6200 {

class OnlineQueue;

struct OnlineServerOptions {
    static constexpr uint16_t defaultPort = 26161;

    uint16_t port = defaultPort; // 0: any free port (tests)
    std::wstring bindAddress; // empty: every local address
    std::wstring allowedPeers; // IPv4 addresses parted by ',' or ';'; empty: every peer
};

// The thread of one connection.
class OnlineServerFn : public Thread {
public:
    // Takes over the accepted socket and starts the exchange.
    OnlineServerFn(int socket, OnlineQueue& queue);
    // Ends the connection; a packet the collector has not acknowledged goes back to the queue.
    ~OnlineServerFn() override;

protected:
    void run() override;
    void onStopRequest() override;

private:
    int socket_;
    OnlineQueue& queue_;
};

class OnlineServer : public Thread {
public:
    // Opens the listening socket and starts accepting; throws std::runtime_error, after logging
    // the reason, when it cannot.
    OnlineServer(OnlineQueue& queue, const OnlineServerOptions& options);
    ~OnlineServer() override;

    // The port listened on.
    uint16_t port() const { return port_; }

protected:
    void run() override;
    void onStopRequest() override;

private:
    bool peerAllowed(const std::string& address) const;

    OnlineQueue& queue_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<std::string> allowedPeers_;
    // Touched by the accept thread only.
    std::unique_ptr<OnlineServerFn> client_;
};

} // namespace k6200
