#pragma once

// A circular plot: values as distances from the centre between an inner and an outer ring,
// angles around it (the revolution view of a waveform).

#include <cstdint>

#include "graph/model/SignalWindow2D.h"

class SignalWindowCircular : public SignalWindow2D {
public:
    SignalWindowCircular();

    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);

    // A radius in pixels at an angle counter-clockwise from the right, rounded half away from zero.
    GraphPoint polarToPixel(double radius, double angle) const;
    void drawPolarCurve(Canvas& canvas, const DrawPen& pen, const double* values, const double* angles, int start, int end) const;
    void drawRings(Canvas& canvas) const;
    void drawRadius(Canvas& canvas, const DrawPen& pen, double value, double angle) const;
    // A tick inward from the outer ring at the angle of each flagged sample.
    void drawPolarFlagTicks(
        Canvas& canvas, const DrawPen& pen, const uint8_t* flags, const double* angles, int start, int end) const;

    int innerRadius = 0;
    int outerRadius = 0;
    int centreX = 0;
    int centreY = 0;
};
