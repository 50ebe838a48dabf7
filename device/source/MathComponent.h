#pragma once

#include <cstdint>

// One component of a synthetic channel: a cosine with its own envelope that may decay and be
// renewed every few cycles, plus optional noise.
struct MathComponent {
    double amplitude = 0.0;
    double phaseDeg = 0.0;
    double frequency = 0.0;
    // Phase accumulator in radians.
    double phase = 0.0;
    double envelope = 1.0;
    double decay = 1.0;
    double cycleCount = 0.0;
    // Cycles after which the envelope returns to 1; 0 never.
    double burstCycles = 0.0;
    // Width of the noise added in sample units; 0 none.
    int32_t noise = 0;
};
