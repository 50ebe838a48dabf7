#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/power/BrightnessDevice.h"

// The display brightness of the handheld: opened at start and by the brightness dialog, which
// steps it through the levels the display supports.
class SystemMonitor {
public:
    // The process's monitor on the kernel's backlight.
    static SystemMonitor& instance();
    explicit SystemMonitor(std::unique_ptr<BrightnessDevice> device);

    // False (and closed) when the display cannot be opened or offers fewer than two levels.
    bool init();
    bool ready() const { return ready_; }
    bool BrightnessGet(uint8_t& level);
    bool BrightnessSet(uint8_t level);
    // To the next supported level above (below) the current one, read back into level; true
    // without change at the end of the list.
    bool stepUp(uint8_t& level);
    bool stepDown(uint8_t& level);
    void close();

    const std::vector<uint8_t>& levels() const { return levels_; }

private:
    std::unique_ptr<BrightnessDevice> device_;
    bool ready_ = false;
    bool open_ = false;
    std::vector<uint8_t> levels_;
};
