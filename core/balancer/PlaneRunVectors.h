#pragma once

// The points the balancer's vector plot draws: per plane, the measured vectors of the runs.

#include <complex>
#include <cstdint>
#include <vector>

#include "core/units/Unit.h"

namespace k6200 {

struct PlaneRunVectors {
    uint32_t planeCount = 0;
    std::vector<std::vector<std::complex<double>>> points; // one list per plane
    Unit unit;
    uint32_t detector = 0;

    // Drops earlier points.
    void setup(uint32_t planes, const Unit& plotUnit, uint32_t plotDetector);
    // Planes outside the plot are ignored.
    void addPoint(uint32_t plane, std::complex<double> point);
    // The largest |point| over all planes; 0 without points. Scales the plot.
    double maxMagnitude() const;
};

} // namespace k6200
