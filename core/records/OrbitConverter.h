#pragma once

// Turns the signals of two displacement probes, mounted at any two angles around the shaft, into
// the shaft's X and Y signals.

#include <cstdint>

class OrbitConverter {
public:
    virtual ~OrbitConverter() = default;

    // Degrees; false when the probes are parallel (or opposite) and cannot locate the shaft.
    bool setAngles(double angleA, double angleB);
    // Remembers the probe signals (not owned) for transform; false without both signals or with
    // unusable angles.
    bool setup(const double* signalA, const double* signalB, int32_t count, double angleA, double angleB);
    // Writes X and Y of up to count samples; x and y may be the probe arrays themselves.
    void transform(double* x, double* y, int32_t count) const;
    void transformPoint(double a, double b, double& x, double& y) const;
    void reset(double angleA, double angleB);
    // Forgets the probe signals.
    void release();

    double angleA() const { return angleA_; }
    double angleB() const { return angleB_; }

private:
    double angleA_ = 0.0; // radians
    double angleB_ = 0.0;
    double sinA_ = 0.0;
    double cosA_ = 1.0;
    double sinB_ = 0.0;
    double cosB_ = 1.0;
    double sinAB_ = 0.0;
    int32_t count_ = 0;
    const double* signalA_ = nullptr;
    const double* signalB_ = nullptr;
};
