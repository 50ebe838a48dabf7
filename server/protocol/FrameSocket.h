#pragma once

// The framed TCP protocol between the monitoring server and its clients: every frame is a 20-byte
// header {12 bytes "MIREL_SOCKET", uint32 payload length, uint32 CRC-32 of the payload} and the
// payload. Requests carry an int32 command first, replies an int32 status.
//
// Peer bytes are not trusted: a declared length above the receiver's cap closes the connection
// before anything is allocated, and a payload buffer grows only with the bytes that really arrive.
// With time-outs set, a peer silent between frames is only reported; one silent in the middle of
// a frame is dropped, as the rest of its bytes could no longer be read in step. With a frame
// deadline set, so is one whose frame is not whole by then and has not kept the least pace.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace r2616 {

// Results of the socket operations. Codes 6 to 8 are the client's own.
enum SqlSockErr : int32_t {
    SQLSOCK_OK = 0,
    SQLSOCK_ERR_SOCKET = 1, // the peer closed the connection, or a socket call failed
    SQLSOCK_ERR_CRC = 3,
    SQLSOCK_ERR_MAGIC = 4,
    SQLSOCK_ERR_TIMEOUT = 5,
    SQLSOCK_ERR_NOT_CONNECTED = 6,
    SQLSOCK_ERR_SHORT_REPLY = 7,
    SQLSOCK_ERR_NO_MEMORY = 8,
};

inline constexpr char frameMagic[] = "MIREL_SOCKET";
inline constexpr size_t frameMagicBytes = 12;
inline constexpr size_t frameHeaderBytes = 20;
// The largest payload either side takes: a script upload or a file transfer, with room to spare.
inline constexpr uint32_t maxFramePayload = 64u << 20;

// The CRC-32 of IEEE 802.3 (zlib's); 0 for no bytes.
uint32_t crc32(const void* bytes, size_t length);

// The 20 header bytes of a frame with this payload.
void encodeFrameHeader(uint8_t* header, const void* payload, uint32_t length);

class R2600Socket {
public:
    explicit R2600Socket(int fd = -1)
        : fd_(fd)
    {
    }
    virtual ~R2600Socket();
    R2600Socket(const R2600Socket&) = delete;
    R2600Socket& operator=(const R2600Socket&) = delete;

    bool isOpen() const { return fd_.load() >= 0; }
    int fd() const { return fd_.load(); }
    // The errno of the last failed call; 0 when the peer closed the connection.
    int lastError() const { return lastError_; }

    // A call that sends nothing counts as a failure, so a dead peer cannot make this loop forever.
    int32_t sendAll(const void* bytes, size_t n);
    int32_t receiveAll(void* buffer, size_t n);
    int32_t sendFrame(const void* payload, size_t n);
    // One frame into payload. A wrong magic leaves the connection open (its payload unread); a
    // payload above maxPayload, a broken payload or a CRC mismatch closes it. A time-out before
    // the frame starts is SQLSOCK_ERR_TIMEOUT; one inside it closes the connection and reports
    // SQLSOCK_ERR_SOCKET with the error ETIMEDOUT.
    int32_t receiveFrame(std::vector<uint8_t>& payload, uint32_t maxPayload = maxFramePayload);

    void close();
    // Ends the connection for both directions without closing the descriptor, so a thread blocked in
    // a receive on it returns; safe to call from another thread.
    void shutdown();
    // Send and receive time-outs; a receive that waits longer reports SQLSOCK_ERR_TIMEOUT.
    bool setTimeouts(std::chrono::milliseconds timeout);
    // The longest a frame may take from its first byte to its last (0: no limit), unless it brings
    // at least minRate bytes a second: each deadline's stretch that brought that many bytes earns
    // the frame one more stretch, so a large frame over a slow but steady link completes. A frame
    // not whole when a stretch ends short of the pace (or, with minRate 0, at the deadline) ends as
    // one that stalls: the connection is closed, SQLSOCK_ERR_SOCKET with ETIMEDOUT.
    void setFrameDeadline(std::chrono::milliseconds deadline, uint32_t minRate = 0)
    {
        frameDeadline_ = deadline;
        frameMinRate_ = minRate;
    }
    // The peer's numeric address.
    bool peerAddress(std::string& text) const;
    // Whether the peer has closed or reset the connection with nothing left unread; safe to call
    // from another thread.
    bool peerLeft() const;

protected:
    // Atomic: another thread may shut the connection down while its owner uses it.
    std::atomic<int> fd_;
    // Orders the close of the descriptor after the calls that other threads make on it, so they
    // never reach a descriptor that has been closed and perhaps given to another file.
    mutable std::mutex closing_;
    int lastError_ = 0;
    std::chrono::milliseconds receiveTimeout_ { 0 };
    std::chrono::milliseconds frameDeadline_ { 0 };
    uint32_t frameMinRate_ = 0;

private:
    // How far a frame has come in its current stretch of the deadline.
    struct FrameProgress {
        std::optional<std::chrono::steady_clock::time_point> stretchEnd; // set by the frame's first byte
        uint64_t bytes = 0;
    };
    // As receiveAll; got tells how many bytes came before a failure. With a frame's progress, no
    // byte is waited for beyond a stretch that ends short of the pace.
    int32_t receiveCounted(void* buffer, size_t n, size_t& got, FrameProgress* progress = nullptr);
    // Waits until bytes may come before the stretch ends; at its end, a stretch that kept the pace
    // starts the next one. False when the frame fell behind.
    bool keepsPace(FrameProgress& progress);
    // Whether bytes may still be waited for before the end; when the receive time-out would run past
    // it, waits here until bytes come or the end passes.
    bool waitBefore(std::chrono::steady_clock::time_point end);
    // Ends a frame that cannot be read whole, and the connection with it.
    int32_t dropFrame(std::vector<uint8_t>& payload, int32_t result);
};

class R2600SocketServer : public R2600Socket {
public:
    // 0 when the socket listens on the address (IPv4 dotted text; empty: every address) and port;
    // 1 on failure, with lastError set and no socket left.
    int listen(const std::string& address, uint16_t port);
    // The port the socket listens on (the system's choice when port 0 was asked).
    uint16_t localPort() const;
    // A connected descriptor, or -1 with lastError set.
    int accept();
};

} // namespace r2616
