/*
 * Runs the two sides of the server, the watchdog thread and the TCP side, and a list of
 * connections with one thread each. The start tidies up files before it launches a thread; the
 * stop ends the watchdog, then the accept thread, then the connections. While the accept thread
 * runs, it alone adds connections and joins those that ended. Each side ends by a stop flag and a
 * wake-up: a condition variable for the watchdog, a socket shutdown for the accept.
 */
#include "server/core/ServerCore.h"

#include <fmt/printf.h>

#include "platform/FileReplace.h"
#include "server/command/CommandConnection.h"
#include "server/command/ProjectUpload.h"
#include "server/engine/EngineWatchdog.h"
#include "server/log/ServerLog.h"

namespace r2616 {

ServerCore::ServerCore(const ServerPaths& paths, const ServerSettings& settings, const WatchdogTiming& timing)
    : paths_(paths)
    , settings_(settings)
    , timing_(timing)
{
}

ServerCore::~ServerCore() { stop(); }

void ServerCore::start()
{
    {
        std::lock_guard lock(watchdogControl_);
        stopping_ = false;
    }
    logPrint("DataQueue Initialized");
    // Transfers that a stop cut short would otherwise keep their whole size on the disc for good.
    for (const auto& leftover : platform::removeLeftoversBelow(paths_.programFolder)) {
        logPrint("Leftover of an unfinished write removed - %s", leftover.string());
    }
    finishUpload(paths_);
    startWatchdog();
    startTcp();
}

void ServerCore::stop()
{
    logPrint("Stop threads..");
    {
        std::lock_guard lock(watchdogControl_);
        // Set before the watchdog is stopped, so a startWatchdog call from a connection still
        // being served cannot bring it back.
        stopping_ = true;
    }
    stopWatchdog();
    stopTcp();
    // Last, because only with the accept thread joined can the list no longer grow while it is
    // emptied.
    stopConnections();
}

bool ServerCore::startWatchdog()
{
    std::lock_guard lock(watchdogControl_);
    if (watchdogThread_.joinable() || stopping_) {
        return false;
    }
    logPrint("WD : Thread start");
    watchdogStop_.store(false);
    watchdogThread_ = std::thread([this] { EngineWatchdog(*this).run(); });
    return true;
}

void ServerCore::stopWatchdog()
{
    std::lock_guard lock(watchdogControl_);
    if (!watchdogThread_.joinable()) {
        return;
    }
    logPrint("WD : Thread stop");
    {
        // Without this mutex the flag could change between the pausing thread's test and its
        // sleep; the notify would be lost and the pause would run its full time.
        std::lock_guard pause(pauseMutex_);
        watchdogStop_.store(true);
    }
    pauseWake_.notify_all();
    // Joined with watchdogControl_ held, so the watchdog thread must not call startWatchdog or
    // stopWatchdog: both threads would wait forever.
    watchdogThread_.join();
    watchdogStop_.store(false);
    logPrint("WD : Thread stopped");
}

bool ServerCore::watchdogPause(std::chrono::milliseconds time)
{
    std::unique_lock lock(pauseMutex_);
    return pauseWake_.wait_for(lock, time, [this] { return watchdogStop_.load(); });
}

bool ServerCore::startTcp()
{
    std::lock_guard lock(tcpControl_);
    if (listener_) {
        return false;
    }
    logPrint("TCP : Thread start");
    listener_ = std::make_unique<R2600SocketServer>();
    if (listener_->listen(settings_.bindAddress, settings_.port) != 0) {
        logPrint("TCP : Listen on %s:%d failed (%d)", settings_.bindAddress, settings_.port, listener_->lastError());
    }
    port_.store(listener_->localPort());
    tcpStop_.store(false);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void ServerCore::stopTcp()
{
    std::lock_guard lock(tcpControl_);
    if (!acceptThread_.joinable()) {
        return;
    }
    logPrint("TCP : Thread stopping");
    tcpStop_.store(true);
    // A listening socket shut down makes the pending accept fail.
    listener_->shutdown();
    acceptThread_.join();
    listener_.reset();
    port_.store(0);
    logPrint("TCP : Thread stopped");
}

void ServerCore::acceptLoop()
{
    logPrint("TCP : Init");
    while (!tcpStop_.load()) {
        // A listener that is not open yields -1 and takes the failure path, whose one-second pause
        // stopTcp may have to wait out.
        const int fd = listener_->isOpen() ? listener_->accept() : -1;
        if (fd < 0) {
            // stopTcp sets the flag before its shutdown, which tells the failure it causes from a
            // real one.
            if (tcpStop_.load()) {
                break;
            }
            logPrint("TCP : Accept... failed (%d)", listener_->lastError());
            // A listener that failed keeps failing; the pause keeps the log from flooding.
            std::this_thread::sleep_for(std::chrono::milliseconds(listener_->isOpen() ? 1 : 1000));
            continue;
        }
        auto socket = std::make_shared<R2600Socket>(fd);
        std::string peer;
        socket->peerAddress(peer);
        // Before it holds a thread or a place: a stranger holding many idle connections must
        // not crowd out the clients that belong here.
        if (!settings_.mayConnect(peer)) {
            logPrint("TCP : Connection of %s refused, not allowed", peer);
            continue;
        }
        // Takes connectionsMutex_ itself, which is not recursive, so it must come before the lock
        // below.
        joinEndedConnections();
        std::lock_guard lock(connectionsMutex_);
        if (const std::string refusal = refusalOf(peer); !refusal.empty()) {
            logPrint("TCP : Connection of %s refused, %s", peer, refusal);
            continue;
        }
        Connection& connection = connections_.emplace_back();
        connection.socket = std::move(socket);
        connection.peer = peer;
        const int32_t number = ++connectionCounter_;
        // The thread refers into the list: std::list leaves its elements in place when others come
        // or go, and an entry is erased only after its thread is joined.
        connection.thread = std::thread([this, &connection, number] {
            runConnection(*this, *connection.socket, number, connection.peer, connection.betweenRequests);
            connection.ended.store(true);
        });
    }
    logPrint("TCP : Closed");
}

std::string ServerCore::refusalOf(const std::string& peer) const
{
    uint32_t open = 0;
    uint32_t ofPeer = 0;
    uint32_t remote = 0;
    for (const auto& connection : connections_) {
        if (connection.ended.load() || (connection.betweenRequests.load() && connection.socket->peerLeft())) {
            continue;
        }
        ++open;
        ofPeer += connection.peer == peer ? 1 : 0;
        remote += ServerSettings::isLocal(connection.peer) ? 0 : 1;
    }
    if (open >= settings_.maxConnections) {
        return fmt::sprintf("%d open", open);
    }
    if (ServerSettings::isLocal(peer)) {
        return {};
    }
    if (ofPeer >= settings_.maxPeerConnections) {
        return fmt::sprintf("%d open of it", ofPeer);
    }
    // With caps of 256 and 32, seven other computers holding 32 connections each reach the limit
    // of 224; an eighth is refused, while local clients can still take the last 32.
    if (remote >= settings_.remoteConnections()) {
        return fmt::sprintf("%d open of other computers", remote);
    }
    return {};
}

void ServerCore::joinEndedConnections()
{
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (it->ended.load()) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void ServerCore::stopConnections()
{
    std::lock_guard lock(connectionsMutex_);
    // Every socket is shut down before the first join, so the threads end side by side rather than
    // one after another.
    for (auto& connection : connections_) {
        connection.socket->shutdown();
    }
    for (auto& connection : connections_) {
        connection.thread.join();
    }
    connections_.clear();
}

void ServerCore::requestEnd()
{
    // The callback must not call stop directly on a connection's thread, which would then have to
    // join itself.
    if (endRequest_) {
        endRequest_();
    }
}

} // namespace r2616
