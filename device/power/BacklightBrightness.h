#pragma once

#include <optional>

#include "device/power/BrightnessDevice.h"
#include "platform/Backlight.h"

// The kernel's backlight as brightness levels in percent: steps of about ten percent, each one the
// device can show exactly, so a level set reads back as itself.
class BacklightBrightness : public BrightnessDevice {
public:
    explicit BacklightBrightness(std::filesystem::path devices = "/sys/class/backlight");

    bool open() override;
    void close() override;
    std::optional<std::vector<uint8_t>> supportedLevels() override;
    std::optional<uint8_t> level() override;
    bool setLevel(uint8_t level) override;

private:
    std::filesystem::path devices_;
    std::optional<platform::Backlight> backlight_;
    uint32_t maximum_ = 0;
};
