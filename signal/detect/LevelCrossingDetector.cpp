/*
 * Compares each sample with the previous one to find level crossings, and disarms after each hit
 * until the signal passes the arming level.
 */
#include "signal/detect/LevelCrossingDetector.h"

bool LevelCrossingDetector::init(double level, double armingLevel)
{
    level_ = level;
    armingLevel_ = armingLevel;
    rising_ = level >= 0.0;
    armed_ = true;
    // Starting exactly on the level fails the strict comparison in update, so the first sample
    // cannot fire.
    last_ = level;
    return rising_;
}

bool LevelCrossingDetector::setLevel(double level)
{
    return init(level, 0.0);
}

void LevelCrossingDetector::rearm()
{
    armed_ = true;
    last_ = level_;
}

bool LevelCrossingDetector::update(double x)
{
    bool crossing = false;
    if (armed_) {
        crossing = rising_ ? (last_ < level_ && level_ <= x) : (last_ > level_ && level_ >= x);
        if (crossing) {
            armed_ = false;
        }
    } else if (rising_ ? x < armingLevel_ : x > armingLevel_) {
        armed_ = true;
    }
    last_ = x;
    return crossing;
}
