#pragma once

// The fault line a graph shows over its plot, from the status word of its current result, and the
// caption of a result that could not be measured for want of a trigger or speed.

#include <cstdint>
#include <string>

// channel1 and channel2 are the measurement's channel numbers from 0; speed is the result's.
std::wstring resultStatusText(uint32_t status, int channel1, int channel2, bool triggerControlled, double speed);
// "No trigger", "Low speed" or "No speed".
std::wstring noTriggerOrSpeedText(bool triggerControlled, double speed);
