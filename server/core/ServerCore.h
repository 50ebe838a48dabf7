#pragma once

// The monitoring server: the TCP command server with one thread per connection, and the engine
// watchdog, which owns the engine status and the measurement access while the engine runs. A peer
// the settings do not let in, or one beyond the settings' caps, is closed as it comes.
//
// Locks: objectsMutex guards status and dataServer; the watchdog holds it while it creates or
// deletes them, a connection from reading the pointer until it is done with the object. Starting
// and stopping the watchdog is serialised by a lock of its own. Stopping the server shuts every
// connection's socket down and joins its thread: no thread outlives the state it uses.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/core/ServerPaths.h"
#include "server/core/ServerSettings.h"
#include "server/data/DataServer.h"
#include "server/engine/EngineStatus.h"
#include "server/protocol/FrameSocket.h"

namespace r2616 {

struct WatchdogTiming {
    std::chrono::milliseconds passPause { 100 };
    std::chrono::milliseconds startPause { 5000 };
    std::chrono::milliseconds afterStartPause { 1000 };
    // The engine counts as silent when its heartbeat byte stays unchanged more whole seconds than this.
    uint32_t heartbeatTimeoutSeconds = 60;
    std::chrono::milliseconds checkPause { 100 };
    int silentStopChecks = 100;
    int silentTerminateAttempts = 50;
    int opcStopChecks = 30;
    int opcTerminateAttempts = 500;
    int engineStopChecks = 50;
    int engineTerminateAttempts = 50;
};

class ServerCore {
public:
    ServerCore(const ServerPaths& paths, const ServerSettings& settings, const WatchdogTiming& timing = {});
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // The watchdog and the TCP side, once the leftovers of writes cut short are removed and an upload
    // cut short is finished; also after a stop.
    void start();
    // Both sides and every connection, joined.
    void stop();
    bool startWatchdog();
    void stopWatchdog();
    bool startTcp();
    void stopTcp();

    // The port listened on; 0 while not listening.
    uint16_t port() const { return port_.load(); }
    // Reboot and power-off end the server after their reply; the program decides how. Set before
    // the start.
    void setEndRequest(std::function<void()> request) { endRequest_ = std::move(request); }
    void requestEnd();

    const ServerPaths& paths() const { return paths_; }
    const ServerSettings& settings() const { return settings_; }
    const WatchdogTiming& timing() const { return timing_; }

    // Held by an upload of the online script from its first write to its last rename.
    std::mutex uploadMutex;
    std::recursive_mutex objectsMutex;
    std::unique_ptr<EngineStatus> status;
    std::unique_ptr<CR26DataServer> dataServer;

    bool watchdogStopRequested() const { return watchdogStop_.load(); }
    // Sleeps, or less when the watchdog is asked to stop; true when it is.
    bool watchdogPause(std::chrono::milliseconds time);
    // The watchdog's last act.
    void watchdogEnded() { watchdogStop_.store(false); }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<R2600Socket> socket;
        std::string peer;
        std::atomic<bool> ended { false };
        std::atomic<bool> betweenRequests { false };
    };

    void acceptLoop();
    // Under connectionsMutex_: why a connection of this peer is refused, or empty when it is
    // served. This computer's clients count only against the cap of all; a connection whose client
    // left between requests counts no more, its thread being about to end.
    std::string refusalOf(const std::string& peer) const;
    void stopConnections();
    void joinEndedConnections();

    const ServerPaths paths_;
    const ServerSettings settings_;
    const WatchdogTiming timing_;

    std::mutex watchdogControl_;
    std::thread watchdogThread_;
    std::atomic<bool> watchdogStop_ { false };
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    bool stopping_ = false; // under watchdogControl_: no watchdog start while the server stops

    std::mutex tcpControl_;
    std::unique_ptr<R2600SocketServer> listener_;
    std::thread acceptThread_;
    std::atomic<bool> tcpStop_ { false };
    std::atomic<uint16_t> port_ { 0 };

    std::mutex connectionsMutex_;
    std::list<Connection> connections_;
    std::atomic<int32_t> connectionCounter_ { 0 };

    std::function<void()> endRequest_;
};

} // namespace r2616
