#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// The keys that the machine's input devices (/dev/input/event*) report held down at this moment,
// as the kernel's key codes (KEY_*), each once and in ascending order. Empty where no device can
// be read, as without the right to open one.
std::vector<uint16_t> heldKeyCodes(const std::filesystem::path& devices = "/dev/input");

} // namespace platform
