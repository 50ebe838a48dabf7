#pragma once

// What the fault-source expert page decides without its windows.

#include <optional>

namespace moravDecisions {

// The spectrum's upper frequency for a running speed: 800 Hz halved while five times the speed
// lies below half of it, but never below 25 Hz, which a spectrum of so few lines still shows.
// Nothing for a speed that is not above 0 or no value: the zoom is then left alone.
std::optional<double> spectrumRange(double speedHz);

// After the speed detection the expert measurement follows when it gave a tacho speed or a speed
// above 0.
bool expertMayStart(bool tachoSpeed, double speedHz);

} // namespace moravDecisions
