#include "server/core/ServerCore.h"

#include <algorithm>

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
    finishUpload(paths_);
    startWatchdog();
    startTcp();
}

void ServerCore::stop()
{
    logPrint("Stop threads..");
    {
        std::lock_guard lock(watchdogControl_);
        stopping_ = true;
    }
    stopWatchdog();
    stopTcp();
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
        std::lock_guard pause(pauseMutex_);
        watchdogStop_.store(true);
    }
    pauseWake_.notify_all();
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
        const int fd = listener_->isOpen() ? listener_->accept() : -1;
        if (fd < 0) {
            if (tcpStop_.load()) {
                break;
            }
            logPrint("TCP : Accept... failed (%d)", listener_->lastError());
            // A listener that failed keeps failing; the pause keeps the log from flooding.
            std::this_thread::sleep_for(std::chrono::milliseconds(listener_->isOpen() ? 1 : 1000));
            continue;
        }
        joinEndedConnections();
        std::lock_guard lock(connectionsMutex_);
        const auto open = std::count_if(
            connections_.begin(), connections_.end(), [](const Connection& c) { return !c.ended.load(); });
        if (static_cast<uint32_t>(open) >= settings_.maxConnections) {
            R2600Socket refused(fd);
            std::string peer;
            refused.peerAddress(peer);
            logPrint("TCP : Connection of %s refused, %d open", peer, static_cast<int>(open));
            continue;
        }
        Connection& connection = connections_.emplace_back();
        connection.socket = std::make_shared<R2600Socket>(fd);
        const int32_t number = ++connectionCounter_;
        connection.thread = std::thread([this, &connection, number] {
            runConnection(*this, *connection.socket, number);
            connection.ended.store(true);
        });
    }
    logPrint("TCP : Closed");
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
    if (endRequest_) {
        endRequest_();
    }
}

} // namespace r2616
