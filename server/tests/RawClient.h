#pragma once

// A client of the monitoring server written for the tests alone: its own frame header, CRC-32 and
// payload layouts, so the server's framing code is not checked against itself.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace server_test {

// Bit by bit, as the IEEE 802.3 CRC is defined.
inline uint32_t referenceCrc(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) {
        return 0;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
        }
    }
    return ~crc;
}

inline void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

inline uint32_t getU32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

inline std::vector<uint8_t> frameOf(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame { 'M', 'I', 'R', 'E', 'L', '_', 'S', 'O', 'C', 'K', 'E', 'T' };
    putU32(frame, static_cast<uint32_t>(payload.size()));
    putU32(frame, referenceCrc(payload));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

inline std::vector<uint8_t> request(int32_t command, const std::vector<uint8_t>& data = {})
{
    std::vector<uint8_t> payload;
    putU32(payload, static_cast<uint32_t>(command));
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

struct Reply {
    int32_t status = -1;
    std::vector<uint8_t> data;
};

class RawClient {
public:
    // From the system's choice of address, or from the given one (another loopback address
    // stands in for another computer).
    explicit RawClient(uint16_t port, const std::string& host = "127.0.0.1", const std::string& from = {})
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (!from.empty()) {
            sockaddr_in local {};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from.c_str(), &local.sin_addr);
            bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, host.c_str(), &address.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Generous: a reply that does not come within this is a failure, not a slow machine. With
        // a time-out set, a receive returns EINTR for any signal, even one ignored in the end: the
        // SIGCHLD of a program the server started (the calling thread of posix_spawn blocks every
        // signal for a moment, so the kernel queues it for the whole process). Calls go on then.
        timeval timeout { 60, 0 };
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawClient() { close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    bool sendBytes(const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent <= 0) {
                return false;
            }
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    // Exactly n bytes, or nothing when the connection ends first.
    std::optional<std::vector<uint8_t>> receiveBytes(size_t n)
    {
        std::vector<uint8_t> bytes(n);
        size_t done = 0;
        while (done < n) {
            const ssize_t got = recv(fd_, bytes.data() + done, n - done, 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return std::nullopt;
            }
            done += static_cast<size_t>(got);
        }
        return bytes;
    }

    // The next frame's payload; nothing when the server ends the connection.
    std::optional<std::vector<uint8_t>> receivePayload()
    {
        auto header = receiveBytes(20);
        if (!header || std::memcmp(header->data(), "MIREL_SOCKET", 12) != 0) {
            return std::nullopt;
        }
        auto payload = receiveBytes(getU32(*header, 12));
        if (!payload || referenceCrc(*payload) != getU32(*header, 16)) {
            return std::nullopt;
        }
        return payload;
    }

    std::optional<Reply> call(int32_t command, const std::vector<uint8_t>& data = {})
    {
        if (!sendBytes(frameOf(request(command, data)))) {
            return std::nullopt;
        }
        auto payload = receivePayload();
        if (!payload || payload->size() < 4) {
            return std::nullopt;
        }
        Reply reply;
        reply.status = static_cast<int32_t>(getU32(*payload, 0));
        reply.data.assign(payload->begin() + 4, payload->end());
        return reply;
    }

    // True once the server has ended the connection: a read gives its end, or a reset when the
    // server closed it with bytes of ours unread.
    bool closedByServer()
    {
        uint8_t byte = 0;
        ssize_t got = 0;
        do {
            got = recv(fd_, &byte, 1, 0);
        } while (got < 0 && errno == EINTR);
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

} // namespace server_test
