/*
 * Serves one client from connect to close: receive a frame, check it, let the handler carry out
 * its command, and send back a status with the reply. Ordinary endings leave the loop, while
 * broken or overlong silent connections throw Abandon; both ways lead to the same close of the
 * socket. The betweenRequests flag is shared with the caller and follows each request. An accepted
 * reboot or power-off is answered first and then ends the server.
 */
#include "server/command/CommandConnection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/stream/LittleEndian.h"
#include "platform/ProgramStart.h"
#include "server/command/CommandHandler.h"
#include "server/core/ServerCore.h"
#include "server/log/ServerLog.h"
#include "server/protocol/ServerCommand.h"

namespace r2616 {

namespace {

// Thrown to abandon a connection.
struct Abandon { };

class Connection {
public:
    Connection(ServerCore& core, R2600Socket& socket, int32_t number, const std::string& peer,
        std::atomic<bool>& betweenRequests)
        : core_(core)
        , socket_(socket)
        , n_(number)
        , peer_(peer)
        , betweenRequests_(betweenRequests)
        , handler_(core, number)
    {
    }

    void run();

private:
    void endServer(const std::vector<std::string>& command);

    ServerCore& core_;
    R2600Socket& socket_;
    const int32_t n_;
    const std::string peer_;
    // Owned by the caller, and must outlive the connection. It is atomic so that another thread
    // can read it while requests run.
    std::atomic<bool>& betweenRequests_;
    CommandHandler handler_;
};

void Connection::run()
{
    logPrint("C%04d: connected... %s", n_, peer_);
    const ServerSettings& settings = core_.settings();
    // Settled once, from the peer's address, and applied to each command of the connection.
    const bool mayChange = settings.mayChange(peer_);
    // A receive wakes often enough for both time-outs; a stall inside a frame is dropped at once.
    socket_.setTimeouts(std::min(settings.frameTimeout, settings.idleTimeout));
    socket_.setFrameDeadline(settings.frameDeadline, settings.frameMinRate);
    // The idle time counts from the last reply, or from the connect while there is none.
    auto lastReply = std::chrono::steady_clock::now();
    try {
        bool sent = true;
        // Kept across requests, so a busy connection does not allocate per request.
        std::vector<uint8_t> payload;
        std::vector<uint8_t> reply;
        std::vector<uint8_t> frame;
        betweenRequests_.store(true);
        while (!core_.watchdogStopRequested() && sent) {
            const int32_t received = socket_.receiveFrame(payload);
            // Asked again because the receive may have waited long: a request that arrives while
            // the watchdog is being stopped is neither carried out nor answered.
            if (core_.watchdogStopRequested()) {
                break;
            }
            if (received == SQLSOCK_ERR_TIMEOUT) {
                // A single receive time-out is not yet idleness, as the socket wakes after the
                // shorter of two limits. With a frame time-out of 5 s and an idle time-out of 60
                // s, it would take about twelve wake-ups to drop the client.
                if (std::chrono::steady_clock::now() - lastReply < settings.idleTimeout) {
                    continue;
                }
                logPrint("C%04d: idle too long", n_);
                throw Abandon();
            }
            // A reset by the peer is an ordinary goodbye, so it ends the loop without the abandon
            // path. It must be tested before the general socket error below.
            if (received == SQLSOCK_ERR_SOCKET && socket_.lastError() == ECONNRESET) {
                logPrint("C%04d: disconnected...", n_);
                break;
            }
            if (received == SQLSOCK_ERR_SOCKET) {
                logPrint("C%04d: Socket Fault Err:  %d", n_, socket_.lastError());
                throw Abandon();
            }
            if (received != SQLSOCK_OK) {
                logPrint("C%04d: SQLSOCK_ERR: %d!", n_, received);
                throw Abandon();
            }
            // The first four bytes are the command, so a shorter payload cannot be read as a
            // request. Exactly four is valid and means a command without data.
            if (payload.size() < 4) {
                logPrint("C%04d: small datasize: %d!", n_, static_cast<int>(payload.size()));
                throw Abandon();
            }
            betweenRequests_.store(false);
            const auto command = static_cast<int32_t>(k6200::loadU32LE(payload.data()));
            const size_t size = payload.size() - 4;
            // Status requests are left out of the log here and after the reply.
            if (command != SRV_CMD_STATUS) {
                logPrint("C%04d: CMD %d (%d)", n_, command, static_cast<int>(size));
            }
            reply.clear();
            // Stands for a refused command too: the client gets a failure status with an empty
            // reply and keeps its connection.
            int32_t status = SRV_ERR_FAILED;
            if (CommandHandler::changesTheInstallation(command) && !mayChange) {
                logPrint("C%04d: CMD %d refused for %s", n_, command, peer_);
            } else {
                status = handler_.handle(command, size > 0 ? payload.data() + 4 : nullptr, size, reply);
            }
            // The answer is the status in four little-endian bytes, then the reply: 10 reply bytes
            // make a frame of 14. The resize also cuts off what the previous answer left in the
            // buffer.
            frame.resize(4);
            k6200::storeU32LE(frame.data(), static_cast<uint32_t>(status));
            frame.insert(frame.end(), reply.begin(), reply.end());
            const bool logged = !reply.empty() && command != SRV_CMD_STATUS;
            if (logged) {
                logPrint("C%04d: Sending %d bytes - cmd %d | re %d", n_, static_cast<int>(frame.size()), command, status);
            }
            if (CommandHandler::changesTheInstallation(command)) {
                // A change is in the log file before its client hears of it.
                flushServerLog();
            }
            // Once answered, a client may leave at once.
            betweenRequests_.store(true);
            const int32_t result = socket_.sendFrame(frame.data(), frame.size());
            if (logged) {
                logPrint("C%04d: Send status :%d", n_, result);
            }
            sent = result == SQLSOCK_OK;
            lastReply = std::chrono::steady_clock::now();
            // Does not depend on whether the send worked: once the handler has accepted the
            // command, the machine goes down even if the client has left.
            if (status == SRV_OK && (command == SRV_CMD_REBOOT || command == SRV_CMD_SHUTDOWN)) {
                endServer(command == SRV_CMD_REBOOT ? core_.settings().rebootCommand : core_.settings().powerOffCommand);
                break;
            }
        }
    } catch (...) {
        // Catches whatever the handler or the socket throws, not just Abandon, so a failed request
        // costs this connection and not the server.
        logPrint("C%04d: WD close socket...", n_);
    }
    socket_.close();
}

// The watchdog is stopped before the reboot or power-off program starts, and the server's own end
// is requested last, once that program has been launched.
void Connection::endServer(const std::vector<std::string>& command)
{
    core_.stopWatchdog();
    platform::startProgram(command);
    core_.requestEnd();
}

} // namespace

void runConnection(
    ServerCore& core, R2600Socket& socket, int32_t number, const std::string& peer, std::atomic<bool>& betweenRequests)
{
    Connection(core, socket, number, peer, betweenRequests).run();
}

} // namespace r2616
