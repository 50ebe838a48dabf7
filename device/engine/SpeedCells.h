#pragma once

#include <mutex>

// The speed that the spectral speed check finds, and how long the check's window lasts, shared by
// every unit of a run: the unit that carries the check writes the speed and every unit measures
// with it. The engine owns the cells for the whole run and drops them only after every measuring
// loop has ended.
class SpeedCells {
public:
    // The cells exist from now on, with speed 0.
    void create(double settlingSeconds);
    void clear();

    bool exists() const;
    void setSpeed(double hertz);
    double speed() const;
    double settlingSeconds() const;

private:
    mutable std::mutex lock_;
    bool exists_ = false;
    double speed_ = 0.0;
    double settlingSeconds_ = 0.0;
};
