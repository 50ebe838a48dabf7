#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// A synchronous command link on a serial port for devices that take short ASCII commands ending
// in ';' and answer with one ';'-terminated line: "ACK;" for success, "ERR:<hex code>;" for an
// error. The outcome of the last exchange stays in state() and deviceError(), which the owners
// publish in their status records.
class ComPortLink {
public:
    enum State : int32_t {
        Idle = 0,
        Ok = 1,              // open and the last exchange good
        ConnectionError = 2, // the port was closed
        UnexpectedAnswer = 3,
    };

    // Per-call time-outs in milliseconds, as the serial driver applies them: a read of n bytes
    // waits at most readTotalMultiplier * n + readTotalConstant.
    struct Timeouts {
        uint32_t readInterval = 0;
        uint32_t readTotalMultiplier = 0;
        uint32_t readTotalConstant = 0;
        uint32_t writeTotalMultiplier = 0;
        uint32_t writeTotalConstant = 0;
    };

    static constexpr size_t AnswerCapacity = 15;

    ComPortLink() = default;
    ~ComPortLink();
    ComPortLink(const ComPortLink&) = delete;
    ComPortLink& operator=(const ComPortLink&) = delete;

    // The serial device of COM port n: the n-th of the machine's serial ports.
    static std::string devicePath(int port);

    // Opens COM port `port` at the baud rate with 8 data bits, no parity, one stop bit, no flow
    // control and 500-ms time-outs; the link is named "<owner> (COM<port>):" for its log lines.
    bool open(const std::wstring& ownerName, int port, int baudRate, bool logOpened, bool logFailure);
    // The same on a given serial device.
    bool open(const std::wstring& ownerName, int port, const std::string& device, int baudRate, bool logOpened,
        bool logFailure);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Sends one command and reads one answer line (at most 15 bytes, up to and including ';').
    bool transact(const char* command, size_t length, bool logAlways);
    // transact at detail level; true only when the answer is exactly "ACK;".
    bool sendCommand(const char* command, size_t length, bool logUnexpected);
    // For commands with answers of their own form: the last answer was not what the command
    // expects; logged and kept as the link's state like any unexpected answer.
    void rejectAnswer(const char* command, size_t length) { unexpectedAnswer(std::string(command, length), true); }

    int32_t state() const { return state_.load(); }
    int32_t deviceError() const { return deviceError_.load(); }
    uint32_t lastError() const { return lastError_; }
    uint32_t bytesWritten() const { return bytesWritten_; }
    const std::wstring& name() const { return name_; }
    std::string answer() const { return answer_; }

private:
    bool configure(int baudRate);
    // Closes the descriptor, giving up the exclusive use; the result of close.
    int releasePort();
    void closeHandle();
    bool writeAll(const char* bytes, size_t length);
    // One byte within the read time-out; false on failure or silence (lastError set).
    bool readByte(char& byte);
    void unexpectedAnswer(const std::string& command, bool log);

    int fd_ = -1;
    Timeouts timeouts_;
    uint32_t bytesWritten_ = 0;
    uint32_t lastError_ = 0;
    std::wstring name_;
    std::string answer_;
    std::atomic<int32_t> state_{Idle};
    std::atomic<int32_t> deviceError_{0};
};
