/*
 * Opens a serial port in raw mode and exchanges one command for one answer at a time. open claims
 * the port, configures it and records the outcome; transact writes a command and collects bytes up
 * to ';', and sendCommand also compares the answer with "ACK;". The descriptor is non-blocking and
 * waiting is done by poll against a deadline, so a silent device ends in a time-out. A failed
 * write or read closes the port and the owner has to open it again, while an unexpected answer
 * leaves it open.
 */
#include "device/serial/ComPortLink.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/log/Log.h"
#include "core/util/CodePageText.h"
#include "device/DeviceOpenLock.h"
#include "device/serial/BaudRateSpeed.h"

namespace {

constexpr uint32_t PortTimeoutMs = 500;
constexpr int DetailLevel = 1;

// Commands and answers are 8-bit ASCII; the log shows them as wide text.
std::wstring logText(const std::string& bytes)
{
    return fromMultiByteText(bytes, LanguageCodePage);
}

// Waits for the descriptor to become ready within the time left until the deadline.
bool waitReady(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Computed anew in each round, so signals that interrupt poll do not lengthen the wait.
        // The cast rounds towards zero: less than a millisecond left counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready > 0) {
            // A hang-up alone passes as ready; the read or write that follows then reports it.
            if (p.revents & (POLLERR | POLLNVAL)) {
                errno = EIO;
                return false;
            }
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

} // namespace

ComPortLink::~ComPortLink()
{
    closeHandle();
}

std::string ComPortLink::devicePath(int port)
{
    // COM1 is /dev/ttyS0 and COM5 is /dev/ttyS4. A port below 1 gives an empty path, which open
    // reports as ENOENT.
    return port >= 1 ? fmt::format("/dev/ttyS{}", port - 1) : std::string();
}

bool ComPortLink::open(const std::wstring& ownerName, int port, int baudRate, bool logOpened, bool logFailure)
{
    return open(ownerName, port, devicePath(port), baudRate, logOpened, logFailure);
}

bool ComPortLink::open(const std::wstring& ownerName, int port, const std::string& device, int baudRate,
    bool logOpened, bool logFailure)
{
    name_ = printfText(std::wstring_view(L"%s (COM%d):"), ownerName, port);
    // Gives up a descriptor from an earlier open, without log lines, before fd_ is overwritten.
    closeHandle();
    bool opened;
    {
        // The scope ends before the failure path below, because closeHandle takes this lock again.
        std::lock_guard guard(deviceOpenLock());
        // O_NOCTTY keeps the port from becoming the controlling terminal, O_NONBLOCK keeps the
        // open from waiting for a carrier, and O_CLOEXEC keeps the descriptor out of programs
        // started later.
        fd_ = device.empty() ? -1 : ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (device.empty()) {
            errno = ENOENT;
        }
        opened = fd_ >= 0 && configure(baudRate);
    }
    if (opened) {
        if (logOpened) {
            Log::instance().print(0, L"%s opened", name_);
        }
        state_ = Ok;
        return true;
    }
    // Taken before logging and closing, either of which may change errno.
    lastError_ = static_cast<uint32_t>(errno);
    if (logFailure) {
        Log::instance().print(0, L"%s NOT OPENED (error = %d)", name_, lastError_);
    }
    state_ = ConnectionError;
    closeHandle();
    return false;
}

bool ComPortLink::configure(int baudRate)
{
    // No second user of the port, as the port was opened without sharing.
    if (::ioctl(fd_, TIOCEXCL) != 0) {
        return false;
    }
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) {
        return false;
    }
    speed_t speed;
    if (!baudRateSpeed(baudRate, speed)) {
        // Set by hand, as no system call failed and open reports errno.
        errno = EINVAL;
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
    // CLOCAL ignores the modem status lines, so a device that does not drive them still works.
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // This also zeroes VMIN and VTIME, so the driver adds no waiting of its own to the deadlines
    // used here.
    for (cc_t& special : settings.c_cc) {
        special = 0;
    }
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
        return false;
    }
    // DTR and RTS stay low; ports without modem lines (such as pseudo-terminals) have none to clear.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);

    timeouts_ = {PortTimeoutMs, PortTimeoutMs, PortTimeoutMs, PortTimeoutMs, PortTimeoutMs};
    return true;
}

int ComPortLink::releasePort()
{
    std::lock_guard guard(deviceOpenLock());
    // The terminal keeps its exclusive mode as long as anyone holds it open (the far end of a
    // pseudo-terminal does): left set, it would refuse this link's own next open.
    ::ioctl(fd_, TIOCNXCL);
    const int result = ::close(fd_);
    // Cleared even when close reports an error: Linux has released the descriptor by then, and a
    // second close could hit another file that got the same number.
    fd_ = -1;
    return result;
}

void ComPortLink::closeHandle()
{
    if (fd_ >= 0) {
        releasePort();
    }
}

void ComPortLink::close()
{
    if (fd_ < 0) {
        return;
    }
    Log::instance().print(0, L"%s closing...", name_);
    const int result = releasePort();
    if (result == 0) {
        Log::instance().print(0, L"%s closed", name_);
    } else {
        lastError_ = static_cast<uint32_t>(errno);
        Log::instance().print(0, L"%s CLOSING ERROR (error = %d)", name_, lastError_);
    }
}

bool ComPortLink::writeAll(const char* bytes, size_t length)
{
    bytesWritten_ = 0;
    // The whole command shares one deadline: 4 bytes get 500 * 4 + 500 = 2500 ms.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(timeouts_.writeTotalMultiplier * length + timeouts_.writeTotalConstant);
    while (bytesWritten_ < length) {
        if (!waitReady(fd_, POLLOUT, deadline)) {
            return false;
        }
        const ssize_t written = ::write(fd_, bytes + bytesWritten_, length - bytesWritten_);
        // EAGAIN and EINTR count as nothing written and lead to another wait under the same
        // deadline.
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        bytesWritten_ += written > 0 ? static_cast<uint32_t>(written) : 0;
    }
    return true;
}

bool ComPortLink::readByte(char& byte)
{
    // 500 + 500 = 1000 ms, started afresh for each byte, so an answer of 15 bytes may take up to
    // about 15 s.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(timeouts_.readTotalMultiplier + timeouts_.readTotalConstant);
    for (;;) {
        if (!waitReady(fd_, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 1) {
            return true;
        }
        if (got == 0) {
            errno = EIO; // the other end hung up
            return false;
        }
        if (errno != EAGAIN && errno != EINTR) {
            return false;
        }
    }
}

bool ComPortLink::transact(const char* command, size_t length, bool logAlways)
{
    // A closed link fails without a log line and keeps its last state and error.
    if (fd_ < 0) {
        return false;
    }
    const int level = logAlways ? 0 : DetailLevel;
    const std::string commandText(command, length);
    Log::instance().print(level, L"%s sending %s", name_, logText(commandText));

    if (!writeAll(command, length)) {
        lastError_ = static_cast<uint32_t>(errno);
        state_ = ConnectionError;
        Log::instance().print(0, L"%s WRITING CONNECTION ERROR (error code = %d)", name_, lastError_);
        // close does not touch state_, so the owner still sees ConnectionError afterwards.
        close();
        return false;
    }

    answer_.clear();
    while (answer_.size() < AnswerCapacity) {
        char byte;
        if (!readByte(byte)) {
            lastError_ = static_cast<uint32_t>(errno);
            state_ = ConnectionError;
            Log::instance().print(0, L"%s READING CONNECTION ERROR (error code = %d)", name_, lastError_);
            close();
            return false;
        }
        answer_ += byte;
        if (byte == ';') {
            Log::instance().print(level, L"%s received %s", name_, logText(answer_));
            state_ = Ok;
            return true;
        }
    }
    // Reached after 15 bytes without ';'; a ';' as the fifteenth byte is still accepted above.
    unexpectedAnswer(commandText, true);
    return false;
}

bool ComPortLink::sendCommand(const char* command, size_t length, bool logUnexpected)
{
    if (!transact(command, length, false)) {
        return false;
    }
    if (answer_ == "ACK;") {
        return true;
    }
    // transact has already set the state to Ok; this replaces it.
    unexpectedAnswer(std::string(command, length), logUnexpected);
    return false;
}

void ComPortLink::unexpectedAnswer(const std::string& command, bool log)
{
    if (log) {
        Log::instance().print(0, L"%s UNEXPECTED ANSWER %s -> %s", name_, logText(command), logText(answer_));
    }
    state_ = UnexpectedAnswer;
    static constexpr std::string_view errorPrefix = "ERR:";
    // Other answers leave deviceError_ at its earlier value.
    if (answer_.compare(0, errorPrefix.size(), errorPrefix) != 0) {
        return;
    }
    const char* first = answer_.data() + errorPrefix.size();
    const char* last = answer_.data() + answer_.size();
    uint32_t code = 0;
    // Parsing stops at the ';': "ERR:1F;" gives 31. No hex digit after the prefix, or a code
    // beyond 32 bits, gives -1.
    const bool parsed = std::from_chars(first, last, code, 16).ec == std::errc();
    deviceError_ = parsed ? static_cast<int32_t>(code) : -1;
}
