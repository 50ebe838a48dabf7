#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

class OrvDevice;

namespace platform {
class MessageTarget;
}

// Tells a window that a device's measuring loop has ended: a thread of its own waits for the loop
// without time limit, lingers the given time and posts the message (wParam 0, lParam 1).
class LoopEndNotice {
public:
    LoopEndNotice() = default;
    ~LoopEndNotice();
    LoopEndNotice(const LoopEndNotice&) = delete;
    LoopEndNotice& operator=(const LoopEndNotice&) = delete;

    // Replaces a previous notice once that has been posted. Without a target nothing is posted.
    void start(OrvDevice& device, platform::MessageTarget* target, uint32_t message, std::chrono::milliseconds linger);
    // Waits until the notice has been posted.
    void join();

private:
    std::thread thread_;
};
