/*
 * Gives a screen backlight in percent while the device counts in raw steps up to its own maximum.
 * open must succeed first, as it reads that maximum; the level calls report failure through their
 * result and errno.
 */
#include "device/power/BacklightBrightness.h"

#include <cerrno>
#include <algorithm>
#include <cmath>

namespace {

uint32_t percentOf(uint32_t raw, uint32_t maximum)
{
    return static_cast<uint32_t>(std::lround(raw * 100.0 / maximum));
}

uint32_t rawOf(uint32_t percent, uint32_t maximum)
{
    return static_cast<uint32_t>(std::lround(percent * maximum / 100.0));
}

} // namespace

BacklightBrightness::BacklightBrightness(std::filesystem::path devices) : devices_(std::move(devices)) {}

bool BacklightBrightness::open()
{
    close();
    platform::Backlight backlight(devices_);
    const auto maximum = backlight.maximum();
    if (!maximum) {
        errno = ENODEV;
        return false;
    }
    backlight_ = backlight;
    maximum_ = *maximum;
    return true;
}

void BacklightBrightness::close()
{
    backlight_.reset();
    maximum_ = 0;
}

std::optional<std::vector<uint8_t>> BacklightBrightness::supportedLevels()
{
    if (!backlight_) {
        errno = EBADF;
        return std::nullopt;
    }
    // Level 0 is left out: many backlights go dark there and the user could no longer see the
    // screen to step back up.
    std::vector<uint8_t> levels;
    // Steps that round to the same raw value appear once, as the percentage that raw value stands
    // for: with a maximum of 7, 10 and 20 percent both give raw 1, listed as 14, and the whole
    // list is 14, 29, 43, 57, 71, 86, 100.
    for (uint32_t percent = 10; percent <= 100; percent += 10) {
        const uint32_t raw = rawOf(percent, maximum_);
        if (raw == 0) {
            continue;
        }
        const auto shown = static_cast<uint8_t>(percentOf(raw, maximum_));
        if (levels.empty() || levels.back() != shown) {
            levels.push_back(shown);
        }
    }
    return levels;
}

std::optional<uint8_t> BacklightBrightness::level()
{
    if (!backlight_) {
        errno = EBADF;
        return std::nullopt;
    }
    const auto raw = backlight_->brightness();
    if (!raw) {
        errno = EIO;
        return std::nullopt;
    }
    return static_cast<uint8_t>(std::min<uint32_t>(percentOf(*raw, maximum_), 100));
}

bool BacklightBrightness::setLevel(uint8_t level)
{
    if (!backlight_) {
        errno = EBADF;
        return false;
    }
    // Cleared so that an old error is not taken for this one; if setBrightness fails without
    // setting it, EIO stands in.
    errno = 0;
    if (!backlight_->setBrightness(rawOf(level, maximum_))) {
        if (errno == 0) {
            errno = EIO;
        }
        return false;
    }
    return true;
}
