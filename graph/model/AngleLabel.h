#pragma once

// A short text in a small circle on a ring at an angle: the probe directions on the orbit plots.

#include <string>

#include "graph/model/Canvas.h"

class AngleLabel {
public:
    // Stores the ring and places the label on it.
    void place(const TextMeasure& measure, int radius, int centreX, int centreY);
    // Radians clockwise from the top; the stored angle again changes nothing.
    void setAngle(const TextMeasure& measure, float angle);
    void set(const TextMeasure& measure, float angle, std::wstring text, uint32_t textColour, const DrawPen& pen);
    void draw(Canvas& canvas) const;

    const PixelRect& box() const { return box_; }
    GraphPoint labelCentre() const { return centre_; }
    float angle() const { return angle_; }

private:
    int centreX_ = 0;
    int centreY_ = 0;
    int radius_ = 1;
    float angle_ = 0.0f;
    std::wstring text_;
    PixelRect box_;
    GraphPoint centre_;
    uint32_t textColour_ = 0;
    DrawPen pen_;
};
