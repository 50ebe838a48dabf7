#pragma once

// The arithmetic of the live value widgets: the near-square grid of the value dials, the needle
// ballistics of a dial, and the level and shock-factor texts and bar ends of the ultrasound display.

#include <string>
#include <vector>

#include "graph/model/Canvas.h"

// The top-left corner of each item's picture (w x h) centred in its cell of a grid of
// round(sqrt(n)) rows over the cx x cy client area; none for no items.
std::vector<GraphPoint> placeValueItems(int n, int cx, int cy, int w, int h);

// One drawing's step of a dial needle towards the level of amplitude x: it rises by at most 8 dB
// and falls by at most 4 dB a step, between -50 and +50 dB.
struct DialLevel {
    double displayed = -50.0;
    double peak = -50.0;
    void step(double x);
};

// The value line of a dial, "%s V; %s %s": the value in volts, then in the sensor's unit with that
// unit. The value comes in the sensor's unit and the factor turns it into volts; empty while the
// dial has no value (no unit).
std::wstring dialValueText(double value, double factor, const std::wstring& unit);

// "%.0f" of the level in dB against the reference, at most 999; "-" for no level.
std::wstring ultrasoundLevelText(double level, double reference, double& decibels);
// The shock factor held to 1..1000, "%.1f" below 9.95, else "%.0f"; "-" for none.
std::wstring shockFactorText(double shock, double& clamped);

// The linear level scale of the ultrasound bar: dB to pixels over x0..x1. An empty dB range maps
// every level to x0.
struct LevelScale {
    double pixelsPerDb = 1.0;
    double offset = 0.0;
    void set(double minimum, double maximum, int x0, int x1);
    int pixel(double decibels) const;
};
