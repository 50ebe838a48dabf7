/*
 * Sends and receives checksummed frames over TCP and supplies the listening side. sendFrame
 * gathers header and payload into one call; receiveFrame checks the header, collects the payload
 * in chunks and compares the checksum. Its reads share one progress record through receiveCounted,
 * which asks keepsPace and waitBefore whether waiting is still allowed. A frame that is too large,
 * fails its checksum or breaks off in its payload goes through dropFrame, which closes the socket.
 */
#include "server/protocol/FrameSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include "core/stream/LittleEndian.h"

namespace r2616 {

namespace {

// Payload bytes pass through a buffer of this size, so the payload grows only with what arrives.
constexpr size_t receiveChunk = 64u << 10;

// The time-outs set by setTimeouts surface as EAGAIN or EWOULDBLOCK from the blocked call, so
// these two become a time-out and every other errno a socket failure.
int32_t failureOf(int error) { return error == EAGAIN || error == EWOULDBLOCK ? SQLSOCK_ERR_TIMEOUT : SQLSOCK_ERR_SOCKET; }

} // namespace

uint32_t crc32(const void* bytes, size_t length)
{
    if (bytes == nullptr || length == 0) {
        return 0;
    }
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto* data = static_cast<const Bytef*>(bytes);
    while (length > 0) {
        // zlib takes the length as a uInt, so a longer size_t is fed in steps of at most 1 GiB;
        // the running value carries over, and the result equals that of a single pass.
        const auto step = static_cast<uInt>(std::min<size_t>(length, 1u << 30));
        crc = ::crc32(crc, data, step);
        data += step;
        length -= step;
    }
    return static_cast<uint32_t>(crc);
}

// The header must have room for 20 bytes: magic at 0 to 11 without its terminating zero, length at
// 12, checksum at 16. An empty payload gives zero for both numbers.
void encodeFrameHeader(uint8_t* header, const void* payload, uint32_t length)
{
    std::memcpy(header, frameMagic, frameMagicBytes);
    k6200::storeU32LE(header + 12, length);
    k6200::storeU32LE(header + 16, crc32(payload, length));
}

R2600Socket::~R2600Socket() { close(); }

int32_t R2600Socket::sendAll(const void* bytes, size_t n)
{
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it SIGPIPE would
        // by default end the process.
        const ssize_t sent = ::send(fd_, next, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            lastError_ = sent < 0 ? errno : EPIPE;
            return failureOf(lastError_);
        }
        next += sent;
        n -= static_cast<size_t>(sent);
    }
    return SQLSOCK_OK;
}

// Passes no progress, so the frame deadline does not apply here; only the receive time-out limits
// the wait.
int32_t R2600Socket::receiveAll(void* buffer, size_t n)
{
    size_t got = 0;
    return receiveCounted(buffer, n, got);
}

int32_t R2600Socket::receiveCounted(void* buffer, size_t n, size_t& got, FrameProgress* progress)
{
    got = 0;
    auto* next = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        // Until the first byte has come there is no stretch to check, so an idle connection
        // between frames is not held to the deadline.
        if (progress != nullptr && progress->stretchEnd && !keepsPace(*progress)) {
            lastError_ = ETIMEDOUT;
            return SQLSOCK_ERR_TIMEOUT;
        }
        const ssize_t received = ::recv(fd_, next, n, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // An orderly close sets no errno, so zero is stored to tell it apart from a failed call.
        if (received == 0) {
            lastError_ = 0;
            return SQLSOCK_ERR_SOCKET;
        }
        if (received < 0) {
            lastError_ = errno;
            return failureOf(lastError_);
        }
        if (progress != nullptr) {
            if (!progress->stretchEnd) {
                progress->stretchEnd = std::chrono::steady_clock::now() + frameDeadline_;
            }
            progress->bytes += static_cast<uint64_t>(received);
        }
        next += received;
        n -= static_cast<size_t>(received);
        got += static_cast<size_t>(received);
    }
    return SQLSOCK_OK;
}

bool R2600Socket::keepsPace(FrameProgress& progress)
{
    // With a rate of 1000 and a deadline of 5000 ms, 5000 bytes are due per stretch: 5200 earn
    // another five seconds, 4000 end the frame. The product is taken in 64 bits so that it does
    // not wrap at 32.
    const uint64_t due = static_cast<uint64_t>(frameMinRate_) * static_cast<uint64_t>(frameDeadline_.count()) / 1000;
    while (!waitBefore(*progress.stretchEnd)) {
        if (frameMinRate_ == 0 || progress.bytes < due) {
            return false;
        }
        *progress.stretchEnd += frameDeadline_;
        // Counting starts afresh, so a surplus from one stretch does not help the next.
        progress.bytes = 0;
    }
    return true;
}

bool R2600Socket::waitBefore(std::chrono::steady_clock::time_point end)
{
    for (;;) {
        // Rounding up keeps a remainder of 0.4 ms as 1 ms; rounded down, it would end the stretch
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // A receive that times out by itself before the end needs no poll. With a time-out of 2000
        // ms, 5000 ms left go straight to the receive, but 1500 ms left are polled here. Without a
        // time-out the receive could block past the end, so the poll is always used.
        if (receiveTimeout_.count() > 0 && left >= receiveTimeout_) {
            return true;
        }
        pollfd ready { fd_.load(), POLLIN, 0 };
        // poll takes an int; a longer wait is cut to its maximum and the loop measures the
        // remaining time again.
        const auto wait = static_cast<int>(std::min<int64_t>(left.count(), std::numeric_limits<int>::max()));
        const int events = ::poll(&ready, 1, wait);
        // A failed poll leaves the error to the receive.
        if (events > 0 || (events < 0 && errno != EINTR)) {
            return true;
        }
    }
}

// The header holds the length in 32 bits, so n must fit in them.
int32_t R2600Socket::sendFrame(const void* payload, size_t n)
{
    uint8_t header[frameHeaderBytes];
    encodeFrameHeader(header, payload, static_cast<uint32_t>(n));
    // Header and payload in one call: sent apart, the payload would wait for the peer's delayed
    // acknowledgement of the header on every request.
    iovec parts[2] = { { header, sizeof header }, { const_cast<void*>(payload), n } };
    msghdr message {};
    message.msg_iov = parts;
    message.msg_iovlen = n > 0 ? 2 : 1;
    while (message.msg_iovlen > 0) {
        const ssize_t sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            lastError_ = sent < 0 ? errno : EPIPE;
            return failureOf(lastError_);
        }
        auto left = static_cast<size_t>(sent);
        // A call may send only part. If 50 bytes of a 20-byte header and a 100-byte payload went
        // out, the header is skipped, left falls to 30, and the payload part continues at byte 30
        // with 70 to go.
        while (message.msg_iovlen > 0 && left >= message.msg_iov->iov_len) {
            left -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<uint8_t*>(message.msg_iov->iov_base) + left;
            message.msg_iov->iov_len -= left;
        }
    }
    return SQLSOCK_OK;
}

int32_t R2600Socket::receiveFrame(std::vector<uint8_t>& payload, uint32_t maxPayload)
{
    payload.clear();
    uint8_t header[frameHeaderBytes];
    size_t got = 0;
    FrameProgress frameProgress;
    FrameProgress* progress = frameDeadline_.count() > 0 ? &frameProgress : nullptr;
    int32_t result = receiveCounted(header, sizeof header, got, progress);
    // Part of the header has been consumed, so the next read would start in the middle of it. With
    // no byte read, the time-out is returned as it is and the connection stays usable.
    if (result == SQLSOCK_ERR_TIMEOUT && got > 0) {
        return dropFrame(payload, result);
    }
    if (result != SQLSOCK_OK) {
        return result;
    }
    if (std::memcmp(header, frameMagic, frameMagicBytes) != 0) {
        return SQLSOCK_ERR_MAGIC;
    }
    const uint32_t length = k6200::loadU32LE(header + 12);
    if (length > maxPayload) {
        lastError_ = EMSGSIZE;
        return dropFrame(payload, SQLSOCK_ERR_SOCKET);
    }
    uint8_t chunk[receiveChunk];
    while (payload.size() < length) {
        const size_t step = std::min<size_t>(length - payload.size(), sizeof chunk);
        result = receiveCounted(chunk, step, got, progress);
        if (result != SQLSOCK_OK) {
            return dropFrame(payload, result);
        }
        // Doubling, but never beyond the frame.
        if (payload.capacity() < payload.size() + step) {
            // A frame of 150000 bytes arrives in chunks of 65536, 65536 and 18928. The first
            // reserves 131072, which also holds the second; the third reserves exactly 150000
            // instead of 300000.
            payload.reserve(std::min<size_t>(length, 2 * (payload.size() + step)));
        }
        payload.insert(payload.end(), chunk, chunk + step);
    }
    if (crc32(payload.data(), payload.size()) != k6200::loadU32LE(header + 16)) {
        return dropFrame(payload, SQLSOCK_ERR_CRC);
    }
    return SQLSOCK_OK;
}

// SQLSOCK_ERR_TIMEOUT tells the caller that the connection still stands, so a time-out is changed
// to a socket error here. Other results keep their code and the error already stored.
int32_t R2600Socket::dropFrame(std::vector<uint8_t>& payload, int32_t result)
{
    payload.clear();
    if (result == SQLSOCK_ERR_TIMEOUT) {
        lastError_ = ETIMEDOUT;
        result = SQLSOCK_ERR_SOCKET;
    }
    close();
    return result;
}

void R2600Socket::close()
{
    std::lock_guard lock(closing_);
    // The exchange makes a repeated close harmless, such as the destructor's after an explicit
    // one.
    if (const int fd = fd_.exchange(-1); fd >= 0) {
        ::close(fd);
    }
}

// Leaves fd_ set, so the owner must still call close to release the descriptor.
void R2600Socket::shutdown()
{
    std::lock_guard lock(closing_);
    if (const int fd = fd_.load(); fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
    }
}

bool R2600Socket::setTimeouts(std::chrono::milliseconds timeout)
{
    timeval value {};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    // 1500 ms become 1 s and 500000 µs; zero in both fields means no time-out.
    value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) != 0
        || ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) != 0) {
        return false;
    }
    // waitBefore compares against this copy, so it changes only once the socket has accepted both
    // values.
    receiveTimeout_ = timeout;
    return true;
}

bool R2600Socket::peerAddress(std::string& text) const
{
    text.clear();
    sockaddr_storage address {};
    socklen_t size = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return false;
    }
    char buffer[INET6_ADDRSTRLEN] = {};
    const char* done = nullptr;
    if (address.ss_family == AF_INET) {
        done = inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, buffer, sizeof buffer);
    } else if (address.ss_family == AF_INET6) {
        done = inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, buffer, sizeof buffer);
    }
    if (done == nullptr) {
        return false;
    }
    text = buffer;
    return true;
}

bool R2600Socket::peerLeft() const
{
    std::lock_guard lock(closing_);
    const int fd = fd_.load();
    if (fd < 0) {
        return true;
    }
    char byte = 0;
    // Peeking leaves the byte for the real reader, and not waiting keeps the lock short. Unread
    // bytes therefore count as a peer still present, as does EAGAIN, which only means a quiet
    // connection.
    const ssize_t peeked = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int R2600SocketServer::listen(const std::string& address, uint16_t port)
{
    // Lets the same object listen again, since an earlier descriptor is released first.
    close();
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!address.empty() && inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        lastError_ = EINVAL;
        return 1;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    const int reuse = 1;
    // A restarted server binds again at once although connections of the old one linger. The
    // backlog is the system's largest, so many viewers connecting at once are not held back.
    if (fd_ < 0 || ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(fd_, SOMAXCONN) != 0) {
        // Saved before close, which may overwrite errno.
        lastError_ = errno;
        close();
        return 1;
    }
    return 0;
}

uint16_t R2600SocketServer::localPort() const
{
    sockaddr_in local {};
    socklen_t size = sizeof local;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

// The caller owns the returned descriptor. SOCK_CLOEXEC keeps it out of programs the server
// starts.
int R2600SocketServer::accept()
{
    const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        lastError_ = errno;
    }
    return connection;
}

} // namespace r2616
