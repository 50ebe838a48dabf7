#pragma once

#include <cstdint>

namespace platform {

// First number of the program's private messages.
inline constexpr uint32_t WM_APP = 0x8000;

// A window that takes messages from other threads. Code outside the user interface posts through
// this interface, so worker threads never touch the GUI toolkit; the window handles the message
// later on its own thread.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Queues the message and returns at once; callable from any thread.
    virtual void postMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

} // namespace platform
