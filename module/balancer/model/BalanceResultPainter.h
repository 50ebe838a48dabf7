#pragma once

// The total correction of each plane as a picture: the rotor pictogram with the mass's position
// and, below it, the weight and angle (or the two blades and their weights) in label, value and
// unit columns. One plane fills the rectangle; two share it half and half.

#include <cstdint>

#include "graph/model/Canvas.h"

namespace k6200 {

class ProjectBalancer;
struct BalancerSettings;

// The widest label of the balancer's value lines, and the width of the widest value.
int balancerLabelWidth(const TextMeasure& measure, GraphFont font);
int balancerValueWidth(const TextMeasure& measure, GraphFont font);

// Whether the pictures draw the angles of the plane clockwise: the rotation and the plane's side
// of the rotor decide together.
bool correctionArcClockwise(const BalancerSettings& settings, uint32_t plane);

class BalanceResultPainter {
public:
    BalanceResultPainter(Canvas& canvas, const ProjectBalancer& project)
        : canvas_(canvas)
        , project_(project)
    {
    }

    void draw(const PixelRect& rect);
    void drawPlane(const PixelRect& rect, uint32_t plane);

    static constexpr GraphFont labelFont = GraphFont::Readout;
    static constexpr GraphFont valueFont = GraphFont::Bold;
    static constexpr GraphFont unitFont = GraphFont::Axis;

private:
    // One row of the grid: label, value right-aligned, unit.
    void row(const PixelRect& rect, int bottom, const std::wstring& label, const std::wstring& value,
        const std::wstring& unit);

    Canvas& canvas_;
    const ProjectBalancer& project_;
    int labelWidth_ = 0;
    int valueWidth_ = 0;
    int rowHeight_ = 0;
};

} // namespace k6200
