/*
 * Tests a condition between 2 ms sleeps until it holds or the deadline has passed; the condition
 * is tested before the clock, so one that already holds succeeds even with a bound of 0.
 */
#include "testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <thread>

namespace testing_support {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "condition not met within " << bound.count() << " ms";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testing_support
