/*
 * Collects complex vectors in one list per plane and finds the longest; setup must come before
 * addPoint, which drops points while there are no planes.
 */
#include "core/balancer/PlaneRunVectors.h"

#include <algorithm>

namespace k6200 {

void PlaneRunVectors::setup(uint32_t planes, const Unit& plotUnit, uint32_t plotDetector)
{
    planeCount = planes;
    points.assign(planes, {});
    unit = plotUnit;
    detector = plotDetector;
}

void PlaneRunVectors::addPoint(uint32_t plane, std::complex<double> point)
{
    if (plane < planeCount) {
        points[plane].push_back(point);
    }
}

double PlaneRunVectors::maxMagnitude() const
{
    // Starting at 0 gives an empty plot a defined answer.
    double largest = 0.0;
    for (const auto& plane : points) {
        for (const auto& point : plane) {
            largest = std::max(largest, std::abs(point));
        }
    }
    return largest;
}

} // namespace k6200
