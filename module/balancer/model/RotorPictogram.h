#pragma once

// Where on the rotor a balancing mass goes: a disc seen along the shaft with the 0-degree pointer
// on top, the sector from 0 degrees to the mass (or the two blades that carry it) in blue, the
// mass icons and the direction of rotation. Angles count from 12 o'clock in the direction the
// clockwise flag gives.

#include <cstdint>

#include "graph/model/Canvas.h"

namespace k6200 {

// Pixel results of the trigonometry are truncated toward zero.
GraphPoint pointOnCircle(GraphPoint centre, double angle, int radius, bool clockwise);

class RotorPictogram {
public:
    explicit RotorPictogram(Canvas& canvas, GraphFont font = GraphFont::Axis)
        : canvas_(canvas)
        , font_(font)
    {
    }

    // A no-value angle draws the disc and the rotation arrow only.
    void drawMass(const PixelRect& rect, double angle, bool clockwise, bool showTrialMass);
    // Blades numbered from 1; above 80 blades the mass picture at blade A's angle instead.
    void drawBlades(const PixelRect& rect, int32_t bladeCount, int32_t bladeA, int32_t bladeB, bool clockwise,
        bool showTrialMass);

private:
    struct Layout {
        GraphPoint centre;
        int radius = 0;
        PixelRect disc;
        int iconRadius = 0;
        int iconOrbit = 0;
    };

    Layout layout(const PixelRect& rect);
    void paintMass(const PixelRect& rect, double angle, bool clockwise, bool showTrialMass);
    // The disc's sector from one angle to the other, in the drawing direction.
    void drawPieSlice(const Layout& l, bool clockwise, double from, double to);
    void drawIcon(bool trial, GraphPoint at, int r);
    void drawRotationArrow(const PixelRect& textRect, GraphPoint centre, int radius, bool clockwise);

    Canvas& canvas_;
    GraphFont font_;
};

} // namespace k6200
