#pragma once

#include <chrono>

// How often an owner that waits for its worker thread to end looks whether it has.
inline constexpr std::chrono::milliseconds threadEndPollPeriod(100);
