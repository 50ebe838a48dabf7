#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// The display's backlight as the kernel offers it in /sys/class/backlight: the first device by
// name, its "brightness" and "max_brightness" in the device's own steps.
class Backlight {
public:
    explicit Backlight(std::filesystem::path devices = "/sys/class/backlight");

    // False where the machine has no backlight device.
    bool present() const { return !device_.empty(); }
    // The largest step; nothing when it cannot be read or is not above 0.
    std::optional<uint32_t> maximum() const;
    std::optional<uint32_t> brightness() const;
    // False when the file cannot be written (a missing device or no right to it).
    bool setBrightness(uint32_t value) const;

private:
    std::filesystem::path device_;
};

} // namespace platform
