#pragma once

#include <mutex>

// Serialises every open and close of a device handle in the process (USB bridges and serial
// ports), so that no two threads create or close device handles at the same time.
std::recursive_mutex& deviceOpenLock();
