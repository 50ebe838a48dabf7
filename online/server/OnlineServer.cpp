/*
 * Listens for collectors and serves the newest one from a thread of its own. The accept loop asks
 * the previous connection to stop, keeps it in a list until its thread has ended and starts the
 * next. Both connections share the queue, and the turn makes the new one wait until the old one
 * has given back its unacknowledged packet. Stopping works by shutting sockets down, which wakes
 * blocked calls; descriptors are closed after the thread using them has ended.
 */
#include "online/server/OnlineServer.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"
#include "online/server/OnlineExchange.h"
#include "platform/WideText.h"

namespace k6200 {

namespace {

// Logs the failed step with the system's reason and throws its short text.
[[noreturn]] void fail(const wchar_t* logFormat, const char* shortText, int code)
{
    // The code is passed in because the caller's clean-up may change errno before this point.
    Log::instance().print(0, logFormat, code, formatSystemError(code));
    throw std::runtime_error(shortText);
}

// False when the peer closed the connection or the socket failed (logged).
bool receiveAll(int socket, uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // TCP keeps no message borders: a 32-byte frame may arrive as 20 bytes and then 12, so
        // reading goes on behind what is already there.
        ssize_t n = recv(socket, bytes + done, count - done, 0);
        if (n == 0) {
            Log::instance().print(0, L"OnlineServer client connection closed");
            return false;
        }
        if (n < 0) {
            // A signal interrupted the call before data arrived; the connection is still good.
            if (errno == EINTR) {
                continue;
            }
            Log::instance().print(
                0, L"OnlineServer connection failed with error: %d %s", errno, formatSystemError(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool sendAll(int socket, const uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        ssize_t n = send(socket, bytes + done, count - done, MSG_NOSIGNAL);
        if (n == 0) {
            Log::instance().print(0, L"OnlineServer client connection closed");
            return false;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log::instance().print(
                0, L"OnlineServer connection failed with error: %d %s", errno, formatSystemError(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Addresses become UTF-8 text because they are compared with the text inet_ntop produces.
std::vector<std::string> peerList(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    splitText(text, L",; \t", pieces);
    std::vector<std::string> peers;
    for (const auto& piece : pieces) {
        peers.push_back(platform::toUtf8(piece));
    }
    return peers;
}

} // namespace

OnlineServerFn::OnlineServerFn(int socket, OnlineQueue& queue, OnlineExchangeTurn& turn)
    : socket_(socket)
    , queue_(queue)
    , turn_(turn)
{
    // The object owns the socket from here on and closes it in its destructor.
    start();
    Log::instance().print(0, L"OnlineServer client running");
}

OnlineServerFn::~OnlineServerFn()
{
    Log::instance().print(0, L"OnlineServer client destroying");
    // The thread must have ended before the close; otherwise it could go on using a descriptor
    // number that the system has already given to another connection.
    stopAndWait();
    ::close(socket_);
    Log::instance().print(0, L"OnlineServer client destroyed");
}

void OnlineServerFn::onStopRequest()
{
    // Wakes a receive that waits for the collector, or the wait for the turn.
    shutdown(socket_, SHUT_RDWR);
    turn_.wake();
}

void OnlineServerFn::run()
{
    // When take() returns false the turn was not obtained, so it must not be released. exchange()
    // has to return before the release, because its local OnlineExchange puts an unacknowledged
    // packet back as it is destroyed.
    if (turn_.take(*this)) {
        exchange();
        turn_.release();
    }
}

void OnlineServerFn::exchange()
{
    OnlineExchange exchange(queue_);
    OnlineExchange::Frame request {};
    while (keepRunning() && receiveAll(socket_, request.data(), request.size())) {
        const std::vector<uint8_t>* payload = nullptr;
        const OnlineExchange::Frame answer = exchange.answer(request, payload);
        // The answer frame goes first, as it announces the packet's size and CRC. The payload is
        // null except after a send, and empty when the queue had nothing.
        if (!sendAll(socket_, answer.data(), answer.size())
            || (payload != nullptr && !payload->empty() && !sendAll(socket_, payload->data(), payload->size()))) {
            break;
        }
    }
}

// A constructor that throws gets no destructor call, so each failing step frees the address list
// and closes the listener itself.
OnlineServer::OnlineServer(OnlineQueue& queue, const OnlineServerOptions& options)
    : queue_(queue)
    , allowedPeers_(peerList(options.allowedPeers))
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // AI_PASSIVE together with a null host yields the wildcard address, so an empty bind address
    // listens on all interfaces.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    const std::string host = platform::toUtf8(options.bindAddress);
    const std::string service = std::to_string(options.port);
    addrinfo* address = nullptr;
    int rc = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &address);
    if (rc != 0) {
        Log::instance().print(0, L"OnlineServer::getaddrinfo failed with error: %d %s", rc,
            platform::fromUtf8(gai_strerror(rc)));
        throw std::runtime_error("getaddrinfo failed");
    }
    // SOCK_CLOEXEC keeps the listener from being inherited by programs this process executes.
    listener_ = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (listener_ < 0) {
        int code = errno;
        freeaddrinfo(address);
        fail(L"OnlineServer::socket failed with error: %d %s", "socket failed", code);
    }
    // A restarted instrument must not wait for the old connections' time-out to listen again.
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(listener_, address->ai_addr, address->ai_addrlen) != 0) {
        int code = errno;
        freeaddrinfo(address);
        ::close(listener_);
        fail(L"OnlineServer::bind failed with error: %d %s", "bind failed", code);
    }
    freeaddrinfo(address);
    if (listen(listener_, SOMAXCONN) != 0) {
        int code = errno;
        ::close(listener_);
        fail(L"OnlineServer::listen failed with error: %d %s", "listen failed", code);
    }
    sockaddr_in bound {};
    socklen_t length = sizeof bound;
    // With port 0 the system picks a free port, so the real number is read back from the socket.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    // Started last, since the accept loop uses the listener at once.
    if (!start()) {
        ::close(listener_);
        throw std::runtime_error("thread failed");
    }
    Log::instance().print(0, L"OnlineServer running");
}

OnlineServer::~OnlineServer()
{
    Log::instance().print(0, L"OnlineServer destroying");
    stopAndWait();
    ::close(listener_);
    Log::instance().print(0, L"OnlineServer destroyed");
}

void OnlineServer::onStopRequest()
{
    // Wakes the waiting accept.
    shutdown(listener_, SHUT_RDWR);
}

// An empty list admits every peer; otherwise the address must match an entry exactly as text.
bool OnlineServer::peerAllowed(const std::string& address) const
{
    return allowedPeers_.empty() || std::find(allowedPeers_.begin(), allowedPeers_.end(), address) != allowedPeers_.end();
}

// With wait set this blocks until an admitted peer connects and gives -1 on a stop request.
// Without it, -1 also means that no connection is pending or that accept failed. Refused peers are
// closed and the search goes on.
int OnlineServer::acceptAllowed(bool wait)
{
    while (keepRunning()) {
        pollfd waiting { listener_, POLLIN, 0 };
        // A time-out of 0 makes poll return at once, so accept is not entered without a pending
        // connection.
        if (!wait && (poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLIN) == 0)) {
            return -1;
        }
        sockaddr_in peer {};
        socklen_t length = sizeof peer;
        int socket = accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (socket < 0) {
            // A stop request shuts the listener down, which makes accept fail; that expected
            // failure is not logged.
            if (keepRunning()) {
                Log::instance().print(
                    0, L"OnlineServer accept failed with error: %d %s", errno, formatSystemError(errno));
            }
            if (!wait) {
                return -1;
            }
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        if (!peerAllowed(text)) {
            Log::instance().print(0, L"OnlineServer refused %s", platform::fromUtf8(text));
            ::close(socket);
            continue;
        }
        Log::instance().print(0, L"OnlineServer accepted %s", platform::fromUtf8(text));
        return socket;
    }
    return -1;
}

void OnlineServer::run()
{
    while (keepRunning()) {
        int socket = acceptAllowed(true);
        // Happens when a stop was requested, and the loop condition then ends the loop.
        if (socket < 0) {
            continue;
        }
        // A connection that others already follow would be replaced at once: only the newest of
        // them gets a thread.
        for (int next = acceptAllowed(false); next >= 0; next = acceptAllowed(false)) {
            ::close(socket);
            socket = next;
        }
        // The old connection is told to stop before the new one starts, as the new thread waits
        // for the turn the old one may hold.
        retireClient();
        collectEnded();
        client_ = std::make_unique<OnlineServerFn>(socket, queue_, turn_);
    }
    // Destroying the retired connections waits for their threads, so none of them uses the queue
    // or the turn after run() returns.
    retireClient();
    ending_.clear();
}

// Asks without waiting, so a slow connection does not hold up the accept loop; ownership moves to
// the ending list.
void OnlineServer::retireClient()
{
    if (client_) {
        client_->requestStop();
        ending_.push_back(std::move(client_));
    }
}

void OnlineServer::collectEnded()
{
    // Destroying a connection waits for its thread, so those still alive are left for a later
    // pass.
    std::erase_if(ending_, [](const auto& client) { return !client->isAlive(); });
}

} // namespace k6200
