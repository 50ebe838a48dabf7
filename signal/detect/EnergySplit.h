#pragma once

// Splits a spectrum's power into the part below the running frequency f (sub-synchronous), the
// harmonics of f (synchronous) and the rest, and gives the share of the harmonics of a second
// frequency g. Parts that cannot be told apart (4 lines or fewer up to the frequency) hold the
// no-value marker.
struct EnergySplit {
    struct Share {
        double rms = 0.0;
        double percent = 0.0; // of the total power
    };

    bool valid = false;
    Share subsynchronous;
    Share synchronous;
    Share rest;
    Share harmonicsOfG;

    // overallRms gives the total power; line i lies at f0 + i * df; energies are divided by
    // scale; halfWidth lines on each side of a harmonic count towards it.
    void compute(const double* spectrum, int count, double overallRms, double f0, double df, double f, double g,
        double scale, int halfWidth);
};
