#pragma once

#include <atomic>
#include <cstdint>

// Milliseconds since the system started, wrapping at 2^32.
uint32_t systemTickCount();

// The tick of the last resume from standby (0 at program start); the main window stores it. The
// unit's set-up waits until 5000 ms have passed since it, so a unit just powered again is ready.
std::atomic<uint32_t>& lastResumeTick();
