/*
 * Draws arrow heads as triangles and arcs that end in such a head. drawArcArrow turns the start
 * and end points into angles, draws the arc and passes its computed end to drawArrowHead as the
 * base.
 */
#include "ui/drawing/Arrows.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

void drawArrowHead(QPainter& painter, int baseX, int baseY, int tipX, int tipY)
{
    // Half the arrow's vector, turned by 90 degrees, gives the corners: from base (0, 0) to tip
    // (10, 0), e is 0 and f is 5, so they are (0, -5) and (0, 5).
    const int e = (tipY - baseY) / 2;
    const int f = (tipX - baseX) / 2;
    const QPolygon triangle({ QPoint(tipX, tipY), QPoint(baseX + e, baseY - f), QPoint(baseX - e, baseY + f) });
    painter.drawPolygon(triangle);
}

bool drawArcArrow(QPainter& painter, int centreX, int centreY, int radius, int startX, int startY, int endX, int endY,
    int tipX, int tipY, bool clockwise)
{
    if (radius < 1) {
        return false;
    }
    // Degrees counter-clockwise from three o'clock, y growing upwards as Qt's arcs count them.
    auto angleOf = [&](int x, int y) {
        return std::atan2(-static_cast<double>(y - centreY), static_cast<double>(x - centreX)) * 180.0 / std::numbers::pi;
    };
    const double start = angleOf(startX, startY);
    double span = angleOf(endX, endY) - start;
    // The sign of the span sets the direction. From 90 to 0 degrees it is -90 clockwise but 270
    // counter-clockwise; equal angles give a full circle.
    if (clockwise) {
        span = span >= 0.0 ? span - 360.0 : span;
    } else {
        span = span <= 0.0 ? span + 360.0 : span;
    }
    const QRect circle(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
    painter.drawArc(circle, static_cast<int>(std::lround(start * 16.0)), static_cast<int>(std::lround(span * 16.0)));
    // The end point may lie off the circle, so the head starts from the point on it at the same
    // angle.
    const double end = (start + span) * std::numbers::pi / 180.0;
    const int arcEndX = centreX + static_cast<int>(std::lround(radius * std::cos(end)));
    const int arcEndY = centreY - static_cast<int>(std::lround(radius * std::sin(end)));
    drawArrowHead(painter, arcEndX, arcEndY, tipX, tipY);
    return true;
}
