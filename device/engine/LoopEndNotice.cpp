/*
 * Waits for the device's loop on a separate thread, so the caller is not held up; starting and
 * destroying both join first, because a std::thread still joinable when overwritten or destroyed
 * terminates the program.
 */
#include "device/engine/LoopEndNotice.h"

#include "device/OrvDevice.h"
#include "platform/MessageTarget.h"

LoopEndNotice::~LoopEndNotice()
{
    join();
}

void LoopEndNotice::start(
    OrvDevice& device, platform::MessageTarget* target, uint32_t message, std::chrono::milliseconds linger)
{
    join();
    thread_ = std::thread([&device, target, message, linger] {
        device.waitForLoopEnd();
        std::this_thread::sleep_for(linger);
        if (target != nullptr) {
            target->postMessage(message, 0, 1);
        }
    });
}

void LoopEndNotice::join()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}
