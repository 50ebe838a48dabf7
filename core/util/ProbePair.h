#pragma once

// The geometry of the two displacement probes of an orbit: their mounting angles (degrees) and
// the sines and cosines that turn the two readings into the shaft's x and y position.
class ProbePair {
public:
    ProbePair();

    // Parallel or opposite probes cannot locate the shaft; the pair then falls back to -90 and 180.
    void setAngles(float angle1, float angle2);
    void toXY(double reading1, double reading2, double& x, double& y) const;

    double angle1() const { return angle1_; }
    double angle2() const { return angle2_; }

private:
    void compute(double angle1, double angle2);

    double angle1_ = 0.0;
    double angle2_ = 0.0;
    double sin1_ = 0.0;
    double sin2_ = 0.0;
    double cos1_ = 0.0;
    double cos2_ = 0.0;
    double sinDifference_ = 0.0;
};
