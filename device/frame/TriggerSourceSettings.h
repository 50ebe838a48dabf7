#pragma once

#include <cstdint>

// Which signal becomes the per-sample trigger marks of a decoded block; the first one set wins,
// none gives no marks. The clock tick is marked by the measuring loop itself.
struct TriggerSourceSettings {
    // The raw tacho input.
    bool tachoBits = false;
    // The pulses the speed meter found.
    bool tachoPulses = false;
    // A mark at each clock tick of the engine.
    bool clockTick = false;
    // A crossing of the level on one channel (0..3).
    bool levelTrigger = false;
    uint8_t levelChannel = 0;
    double level = 0.0;
};
