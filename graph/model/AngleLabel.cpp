/*
 * Places a short text in a circle just inside a ring and draws both; place() keeps the ring, so
 * later changes of angle or text recompute the box from it.
 */
#include "graph/model/AngleLabel.h"

#include <algorithm>
#include <cmath>

void AngleLabel::place(const TextMeasure& measure, int radius, int centreX, int centreY)
{
    radius_ = radius;
    centreX_ = centreX;
    centreY_ = centreY;
    const TextSize size = measure.extent(GraphFont::Label, text_);
    const int s = std::max(size.width, size.height) + 2;
    const int h = s / 2;
    // A text 14 by 12 gives a box of 16 and h = 8; on a ring of radius 100 the centre lies 91 out,
    // and at angle 0 the box top is 99 out, one pixel inside.
    const int l = radius - (h + 1);
    centre_ = { centreX + static_cast<int>(l * std::sin(angle_)), centreY - static_cast<int>(l * std::cos(angle_)) };
    box_ = { centre_.x - h, centre_.y - h, centre_.x - h + s, centre_.y - h + s };
}

void AngleLabel::setAngle(const TextMeasure& measure, float angle)
{
    if (angle == angle_) {
        return;
    }
    angle_ = angle;
    place(measure, radius_, centreX_, centreY_);
}

void AngleLabel::set(const TextMeasure& measure, float angle, std::wstring text, uint32_t textColour, const DrawPen& pen)
{
    angle_ = angle;
    text_ = std::move(text);
    textColour_ = textColour;
    pen_ = pen;
    place(measure, radius_, centreX_, centreY_);
}

void AngleLabel::draw(Canvas& canvas) const
{
    CanvasStateGuard keep(canvas);
    canvas.setTextColour(textColour_);
    canvas.setFont(GraphFont::Label);
    canvas.setPen(pen_);
    canvas.setBrush(DrawBrush::none());
    canvas.textInRect(box_, text_, TextAlign::HCentre | TextAlign::VCentre);
    canvas.ellipse(box_);
}
