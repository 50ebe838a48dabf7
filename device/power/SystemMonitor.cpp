/*
 * Opens a brightness device, keeps its list of levels and moves the brightness along that list.
 * init has to succeed before stepping works: it fills levels_, which the step methods search from
 * opposite ends. Each step first asks the device for its present level, so a change made elsewhere
 * is taken into account.
 */
#include "device/power/SystemMonitor.h"

#include <cerrno>

#include "core/log/Log.h"
#include "device/power/BacklightBrightness.h"

SystemMonitor& SystemMonitor::instance()
{
    static SystemMonitor monitor(std::make_unique<BacklightBrightness>());
    return monitor;
}

SystemMonitor::SystemMonitor(std::unique_ptr<BrightnessDevice> device) : device_(std::move(device)) {}

bool SystemMonitor::init()
{
    // Allows a repeated init: an open device is closed and the old levels are dropped first.
    close();
    Log& log = Log::instance();
    log.print(0, L"Initializing system monitor");
    if (!device_->open()) {
        log.print(0, L"Monitor handle not created (error = %x)", errno);
        return false;
    }
    open_ = true;
    const auto levels = device_->supportedLevels();
    if (!levels) {
        // Saved now, because closing the device may change errno before it is logged.
        const int error = errno;
        close();
        log.print(0, L"Monitor DeviceIoControl error (error = %x)", error);
        return false;
    }
    if (levels->size() < 2) {
        close();
        log.print(0, L"Monitor POSSIBLE_BRIGHTNESSES_CNT = %d", static_cast<int>(levels->size()));
        return false;
    }
    levels_ = *levels;
    ready_ = true;
    return true;
}

bool SystemMonitor::BrightnessGet(uint8_t& level)
{
    const auto current = open_ ? device_->level() : std::nullopt;
    if (!current) {
        // On a closed monitor no call has set errno, so EBADF is logged instead.
        Log::instance().print(0, L"SystemMonitor::BrightnessGet Error (%x)", open_ ? errno : EBADF);
        return false;
    }
    level = *current;
    return true;
}

bool SystemMonitor::BrightnessSet(uint8_t level)
{
    if (!open_ || !device_->setLevel(level)) {
        Log::instance().print(0, L"SystemMonitor::BrightnessSet Error (%x)", open_ ? errno : EBADF);
        return false;
    }
    return true;
}

bool SystemMonitor::stepUp(uint8_t& level)
{
    uint8_t current = 0;
    if (!BrightnessGet(current)) {
        return false;
    }
    // In ascending order the first larger level is the nearest: from 40, or from 50, the list 10,
    // 40, 70, 100 gives 70.
    for (const uint8_t candidate : levels_) {
        if (candidate > current) {
            return BrightnessSet(candidate) && BrightnessGet(level);
        }
    }
    // Nothing is written to level here; the caller's value stays.
    return true;
}

bool SystemMonitor::stepDown(uint8_t& level)
{
    uint8_t current = 0;
    if (!BrightnessGet(current)) {
        return false;
    }
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        if (*it < current) {
            return BrightnessSet(*it) && BrightnessGet(level);
        }
    }
    return true;
}

void SystemMonitor::close()
{
    if (open_) {
        device_->close();
    }
    open_ = false;
    ready_ = false;
    levels_.clear();
}
