#pragma once

// Level-trigger marks with hysteresis. A level >= 0 fires on rising crossings, a negative level
// on falling ones; after firing the detector waits until the signal has gone back past the
// arming level.
class LevelCrossingDetector {
public:
    // Returns whether the detector fires on rising crossings.
    bool init(double level, double armingLevel);
    // The same with arming level 0.
    bool setLevel(double level);
    void rearm();
    // True when x crosses the level while armed.
    bool update(double x);

    bool rising() const { return rising_; }

private:
    bool rising_ = true;
    bool armed_ = true;
    double level_ = 0.0;
    double armingLevel_ = 0.0;
    double last_ = 0.0;
};
