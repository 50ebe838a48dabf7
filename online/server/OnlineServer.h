#pragma once

// The online server: hands the result queue's packets to one outside data collector over TCP
// (port 26161). It listens on every local IPv4 address or on the configured one, serves one
// connection at a time (a new collector replaces the old one) and, when the configuration names
// the peers allowed, refuses every other. Each connection runs its exchange on a thread of its own;
// accepting never waits for a replaced connection to end: its thread is collected once it has. A
// connection that others already follow when it is accepted is closed unserved, as the newest
// would replace it at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/thread/Thread.h"
#include "online/server/OnlineExchangeTurn.h"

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
    // Takes over the accepted socket and starts the exchange once it has the turn.
    OnlineServerFn(int socket, OnlineQueue& queue, OnlineExchangeTurn& turn);
    // Ends the connection; a packet the collector has not acknowledged goes back to the queue.
    ~OnlineServerFn() override;

protected:
    void run() override;
    void onStopRequest() override;

private:
    void exchange();

    int socket_;
    OnlineQueue& queue_;
    OnlineExchangeTurn& turn_;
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
    // The next connection of an allowed peer, or -1 once asked to stop; without `wait` only one
    // already waiting, else -1.
    int acceptAllowed(bool wait);
    // Asks the current connection to end and keeps it until its thread has ended.
    void retireClient();
    void collectEnded();

    OnlineQueue& queue_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<std::string> allowedPeers_;
    OnlineExchangeTurn turn_;
    // Touched by the accept thread only.
    std::unique_ptr<OnlineServerFn> client_;
    std::vector<std::unique_ptr<OnlineServerFn>> ending_;
};

} // namespace k6200
