/*
 * Asks each event device for its bitmap of pressed keys and merges the answers into one list. A
 * device that cannot be opened or queried is skipped.
 */
#include "platform/HeldKeys.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <linux/input.h>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace platform {

std::vector<uint16_t> heldKeyCodes(const std::filesystem::path& devices)
{
    constexpr size_t bitsPerByte = 8;
    std::vector<uint16_t> held;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
        if (!entry.path().filename().string().starts_with("event")) {
            continue;
        }
        const int device = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (device < 0) {
            continue;
        }
        // One bit for each code from 0 to KEY_MAX, rounded up to whole bytes.
        std::array<uint8_t, (KEY_MAX + bitsPerByte) / bitsPerByte> state {};
        if (::ioctl(device, EVIOCGKEY(state.size()), state.data()) >= 0) {
            for (size_t code = 0; code <= KEY_MAX; ++code) {
                // Code 30, for example, is bit 6 of byte 3.
                if ((state[code / bitsPerByte] >> (code % bitsPerByte)) & 1) {
                    held.push_back(static_cast<uint16_t>(code));
                }
            }
        }
        ::close(device);
    }
    // Two devices may report the same key; unique drops only neighbouring duplicates, so the list
    // is sorted first.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    return held;
}

} // namespace platform
