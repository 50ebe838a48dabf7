#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// Long enough that a loaded machine never fails a test that would pass on an idle one.
inline constexpr std::chrono::milliseconds kGenerousWait{std::chrono::seconds(60)};

// Polls the condition every few milliseconds until it holds or the bound passes. A wait that
// times out records a test failure and returns false, so callers that cannot go on write
// ASSERT_TRUE(waitUntil(...)), which also names the line that waited.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = kGenerousWait);

} // namespace testing_support
