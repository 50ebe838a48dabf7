#pragma once

// A serial device for tests: the link under test opens the terminal side of a pseudo-terminal,
// the test speaks for the device on the other side.

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

class PtyPeer {
public:
    PtyPeer()
    {
        char name[256] = {};
        if (::openpty(&device_, &terminal_, name, nullptr, nullptr) == 0) {
            path_ = name;
        }
    }
    ~PtyPeer()
    {
        hangUp();
        if (terminal_ >= 0) {
            ::close(terminal_);
        }
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& path() const { return path_; }
    int terminal() const { return terminal_; }
    // The device's end, for peers that answer from a thread of their own.
    int device() const { return device_; }

    void answer(const std::string& text) { ASSERT_EQ(::write(device_, text.data(), text.size()), ssize_t(text.size())); }

    // Everything the link has sent so far, waiting briefly for the first byte.
    std::string received()
    {
        std::string bytes;
        pollfd p{device_, POLLIN, 0};
        while (::poll(&p, 1, bytes.empty() ? 2000 : 50) > 0) {
            char buffer[64];
            const ssize_t got = ::read(device_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            bytes.append(buffer, got);
        }
        return bytes;
    }

    void hangUp()
    {
        if (device_ >= 0) {
            ::close(device_);
            device_ = -1;
        }
    }

private:
    int device_ = -1;
    int terminal_ = -1;
    std::string path_;
};

} // namespace testing_support
