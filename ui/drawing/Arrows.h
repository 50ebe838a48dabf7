#pragma once

class QPainter;

// A filled triangle with its tip at the tip point and its base, as long as the arrow, across the
// base point: corners (base x + e, base y - f) and (base x - e, base y + f) with e = (tip y - base y)
// / 2 and f = (tip x - base x) / 2, truncated. Drawn with the painter's pen and brush.
void drawArrowHead(QPainter& painter, int baseX, int baseY, int tipX, int tipY);

// An arc of the circle from the radial through the start point to the radial through the end
// point, counter-clockwise unless clockwise is set, and an arrow head from the arc's end to the tip.
// False, drawing nothing, for a radius below 1.
bool drawArcArrow(QPainter& painter, int centreX, int centreY, int radius, int startX, int startY, int endX, int endY,
    int tipX, int tipY, bool clockwise = false);
