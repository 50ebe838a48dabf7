/*
 * Guards a flag and two numbers with one mutex; each call locks on its own, so values from two
 * calls may belong to different moments.
 */
#include "device/engine/SpeedCells.h"

void SpeedCells::create(double settlingSeconds)
{
    std::lock_guard guard(lock_);
    exists_ = true;
    speed_ = 0.0;
    settlingSeconds_ = settlingSeconds;
}

void SpeedCells::clear()
{
    std::lock_guard guard(lock_);
    exists_ = false;
    speed_ = 0.0;
    settlingSeconds_ = 0.0;
}

bool SpeedCells::exists() const
{
    std::lock_guard guard(lock_);
    return exists_;
}

// Does not look at exists_; a later create sets the speed back to 0.
void SpeedCells::setSpeed(double hertz)
{
    std::lock_guard guard(lock_);
    speed_ = hertz;
}

double SpeedCells::speed() const
{
    std::lock_guard guard(lock_);
    return speed_;
}

double SpeedCells::settlingSeconds() const
{
    std::lock_guard guard(lock_);
    return settlingSeconds_;
}
