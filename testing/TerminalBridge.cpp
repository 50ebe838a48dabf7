/*
 * Presents a POSIX terminal as a USB-serial bridge. The driver lists one device and, when it is
 * opened by its description, opens the terminal and hands the descriptor to a new TerminalBridge,
 * which owns it from then on. Line settings go through change(), while read and write wait with
 * poll under the limits given to setTimeouts. Both limits start at 0, and a read with 0 returns no
 * bytes, so setTimeouts has to be called before reading.
 */
#include "testing/TerminalBridge.h"

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "device/ftdi/FtdiStatus.h"
#include "device/serial/BaudRateSpeed.h"

namespace testing_support {

namespace {

class TerminalBridge : public FtdiDevice {
public:
    explicit TerminalBridge(int fd) : fd_(fd) {}
    ~TerminalBridge() override { close(); }

    uint32_t close() override
    {
        // The destructor calls close() again after a caller has done so. The -1 makes that second
        // call do nothing; the old number could by then belong to another file.
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return FtOk;
    }

    // As the bridge does: up to length bytes within the read time-out.
    uint32_t read(void* buffer, uint32_t length, uint32_t& count) override
    {
        count = 0;
        auto* bytes = static_cast<char*>(buffer);
        // One deadline for the whole read: with 100 ms and pieces arriving at 30 and 60 ms, the
        // third wait lasts at most 40 ms.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(readMs_);
        while (count < length) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p { fd_, POLLIN, 0 };
            // Running out of time is no error: the result is FtOk with count below length. The
            // test of left comes first because poll takes a negative time as a wait without end.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            const ssize_t got = ::read(fd_, bytes + count, length - count);
            // Bytes received before the hang-up are still handed over with FtOk; the error is
            // given only when there are none.
            if (got <= 0) {
                // The far end hung up.
                return count > 0 ? uint32_t(FtOk) : uint32_t(FtIoError);
            }
            count += static_cast<uint32_t>(got);
        }
        return FtOk;
    }

    uint32_t write(const void* buffer, uint32_t length, uint32_t& count) override
    {
        count = 0;
        const auto* bytes = static_cast<const char*>(buffer);
        while (count < length) {
            pollfd p { fd_, POLLOUT, 0 };
            // Unlike in read, the limit starts anew for each piece, so a long write may take
            // longer than writeMs_ in all. When it runs out the result is FtOk, and only count
            // tells how much was written.
            if (::poll(&p, 1, static_cast<int>(writeMs_)) <= 0) {
                return FtOk;
            }
            const ssize_t put = ::write(fd_, bytes + count, length - count);
            if (put < 0) {
                return FtIoError;
            }
            count += static_cast<uint32_t>(put);
        }
        return FtOk;
    }

    uint32_t setTimeouts(uint32_t readMs, uint32_t writeMs) override
    {
        readMs_ = readMs;
        writeMs_ = writeMs;
        return FtOk;
    }
    uint32_t setUsbParameters(uint32_t, uint32_t) override { return FtOk; }
    uint32_t setLatencyTimer(uint8_t) override { return FtOk; }

    uint32_t setBaudRate(uint32_t baudRate) override
    {
        speed_t speed;
        if (!baudRateSpeed(static_cast<int>(baudRate), speed)) {
            return FtInvalidBaudRate;
        }
        return change([speed](termios& settings) {
            ::cfsetispeed(&settings, speed);
            ::cfsetospeed(&settings, speed);
        });
    }

    uint32_t setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override
    {
        // Stop bits are codes, not a count: 0 is one stop bit, 2 is two. Parity 0 is none, 1 odd,
        // 2 even.
        if ((wordLength != 7 && wordLength != 8) || (stopBits != 0 && stopBits != 2) || parity > 2) {
            return FtInvalidParameter;
        }
        // cfmakeraw itself sets 8 bits without parity, so it has to run before the flags below.
        // Word length 7, stop bits 2 and parity 1 end as CS7, CSTOPB, PARENB and PARODD. CLOCAL
        // makes the terminal ignore modem control lines, and CREAD lets it receive.
        return change([=](termios& settings) {
            ::cfmakeraw(&settings);
            settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
            settings.c_cflag |= (wordLength == 8 ? CS8 : CS7) | CLOCAL | CREAD;
            settings.c_cflag |= stopBits == 2 ? CSTOPB : 0;
            settings.c_cflag |= parity == 0 ? 0 : parity == 1 ? (PARENB | PARODD) : PARENB;
        });
    }

    uint32_t purge(uint32_t mask) override
    {
        const int queue = (mask & PurgeRx) && (mask & PurgeTx) ? TCIOFLUSH : (mask & PurgeRx) ? TCIFLUSH : TCOFLUSH;
        return ::tcflush(fd_, queue) == 0 ? FtOk : FtIoError;
    }

private:
    // Starts from the terminal's current settings, so that each setter keeps what the others set:
    // the baud rate survives a change of word length.
    template <typename Edit>
    uint32_t change(Edit edit)
    {
        termios settings {};
        if (::tcgetattr(fd_, &settings) != 0) {
            return FtIoError;
        }
        edit(settings);
        return ::tcsetattr(fd_, TCSANOW, &settings) == 0 ? FtOk : FtIoError;
    }

    int fd_;
    uint32_t readMs_ = 0;
    uint32_t writeMs_ = 0;
};

} // namespace

TerminalBridgeDriver::TerminalBridgeDriver(std::string description, std::string terminalPath)
    : description_(std::move(description))
    , terminalPath_(std::move(terminalPath))
{
}

uint32_t TerminalBridgeDriver::listDevices(std::vector<FtdiDeviceInfo>& devices)
{
    devices = { { "TB0001", description_ } };
    return FtOk;
}

uint32_t TerminalBridgeDriver::open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device)
{
    if (by != OpenBy::Description || key != description_) {
        return FtDeviceNotFound;
    }
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. O_CLOEXEC
    // keeps the descriptor out of programs the process starts, where it would hold the line open
    // after close().
    const int fd = ::open(terminalPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return FtDeviceNotOpened;
    }
    device = std::make_unique<TerminalBridge>(fd);
    return FtOk;
}

} // namespace testing_support
