#pragma once

// The vibration vectors of the balancing runs of each plane in a polar diagram: rings at quarters
// of the scale, the axes, and the runs joined in order (R1 the initial run, R3 the first
// correction run, then T1, T2, ... the trim runs), in mathematical orientation.

#include <cstdint>

#include "graph/model/Canvas.h"

namespace k6200 {

struct PlaneRunVectors;

class PolarRunDiagram {
public:
    PolarRunDiagram(Canvas& canvas, const PlaneRunVectors& data)
        : canvas_(canvas)
        , data_(data)
    {
    }

    // The planes side by side, titled when there is more than one.
    void drawAllPlanes(const PixelRect& rect);
    // One plane over the whole rectangle.
    void drawPlane(uint32_t plane, const PixelRect& rect);

    // The scale's largest value: a round step above 1.1 times the largest vector, 1 when every
    // vector is zero (or there are none), so the diagram still has a finite scale.
    double scaleMaximum() const;

private:
    void drawAxes(const PixelRect& rect, uint32_t plane, bool showTitle, double maximum);
    void drawRuns(uint32_t plane);
    GraphPoint toPixel(double real, double imaginary) const;

    Canvas& canvas_;
    const PlaneRunVectors& data_;
    GraphPoint centre_;
    double slope_ = 1.0;
};

} // namespace k6200
