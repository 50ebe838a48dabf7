#pragma once

#include <cstdint>
#include <vector>

// The start-up log line of every instrument key held down while the program starts, such as
// "F2 pressed", from the kernel key codes held (platform::heldKeyCodes). It tells service staff
// which key a user held, or which key is stuck.
void logKeysHeldAtStart(const std::vector<uint16_t>& heldKeyCodes);
