/*
 * Forwards a display power value to the bound scheme and drops it when there is none; one mutex
 * covers binding, release and requests, so the scheme cannot be replaced between its three calls.
 */
#include "device/power/PowerSettings.h"

#include "core/log/Log.h"

PowerSettings& PowerSettings::instance()
{
    static PowerSettings settings;
    return settings;
}

bool PowerSettings::init()
{
    std::lock_guard guard(lock_);
    scheme_.reset();
    Log::instance().print(0, L"Initializing power management");
    return true;
}

void PowerSettings::bind(std::unique_ptr<DisplayPowerScheme> scheme)
{
    std::lock_guard guard(lock_);
    // The scheme bound before is destroyed here, under the lock.
    scheme_ = std::move(scheme);
}

void PowerSettings::setDisplayPowerValue(uint32_t value)
{
    std::lock_guard guard(lock_);
    if (!scheme_) {
        return;
    }
    if (scheme_->writeAcValueIndex(value) != 0) {
        Log::instance().print(0, L"PowerWriteACValueIndex ERROR");
    }
    if (scheme_->writeDcValueIndex(value) != 0) {
        Log::instance().print(0, L"PowerWriteDCValueIndex ERROR");
    }
    if (scheme_->setActive() != 0) {
        Log::instance().print(0, L"PowerSetActiveScheme ERROR");
    }
}
