#pragma once

#include <filesystem>

namespace platform {

// The battery as the kernel reports it in /sys/class/power_supply.
struct PowerStatus {
    bool hasBattery = false;
    // 0 to 100; 100 without a battery or when the charge is unknown.
    int percent = 100;
    bool charging = false;
};

// The first supply of type "Battery" in the folder, by name.
PowerStatus readPowerStatus(const std::filesystem::path& supplies = "/sys/class/power_supply");

} // namespace platform
