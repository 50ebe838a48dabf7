#pragma once

#include <cstdint>

// The fault-source expert's rules: speed-dependent limits of the velocity and acceleration
// overall values, the split of the running speed's harmonic energies into faults, and the bars
// that measure values against three times their limit.

enum class MoravCurve { Velocity = 0, Acceleration = 1 };

// The limit at the speed in revolutions per minute (mm/s for the velocity, g for the acceleration).
double moravLimit(MoravCurve curve, double rpm);

struct MoravFaults {
    double unbalance = 0.0;
    double misalignment = 0.0;
    double looseness = 0.0;
    double other = 0.0;
};

// Energies of the faults from the spectrum's energies at 1x (a), 2x (b), 3x to 7x together (c)
// and in total (d).
MoravFaults moravFaultEnergies(double a, double b, double c, double d);

// v against a full scale of m: 255 at or beyond it, 85 at a third of it.
uint8_t moravBar(double v, double m);
