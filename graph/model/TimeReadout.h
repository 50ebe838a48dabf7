#pragma once

// The cursor of a time curve: its marks in the plot and its read-out text, for the single,
// periodic and delta cursor types of the time graphs.

#include <string>
#include <string_view>

#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/ViewWindow.h"

// The X axis of a time plot counts samples: up to 5 s a result is shown in ms, longer in s.
struct TimeAxisUnit {
    double factor = 1.0;
    const wchar_t* text = L"s";
};
TimeAxisUnit timeAxisUnit(double duration, double resolution);

enum class TimeCursorType { Single = 0, Periodic = 1, Delta = 2 };

// Lines at cursor +- k offset, k = 1..5, as far as they stay within start..end.
void drawPeriodicLines(
    Canvas& canvas, const SignalWindowDynamic& plot, const DrawPen& pen, int cursor, int offset, int start, int end);
// "d=<offset in X units> <X unit>;f=<1 / (offset x resolution)><frequency unit>"
std::wstring periodReadout(const GraphAxis& x, int offset, double resolution, std::wstring_view xUnit);

struct TimeCursorInput {
    const double* values = nullptr;
    int count = 0;
    int first = 0; // usable range of the cursor
    int last = 0;
    double resolution = 1.0; // seconds a sample
    int type = 0; // TimeCursorType; other values act as single
    double totalRms = 0.0;
    double totalPeak = 0.0;
    std::wstring_view name; // the quantity's label in the read-out
    std::wstring_view xUnit; // the units of the time and of the values, after each in the read-out
    std::wstring_view yUnit;
    bool showValues = false; // the cursor values beside the cross
};

// Draws the cursor cross (and the periodic lines or the delta range) in the plot and gives the
// read-out; empty, drawing nothing, while the cursor lies outside the usable range. A second-cursor
// offset never set becomes a twentieth of the full range.
std::wstring writeTimeReadout(
    Canvas& canvas, const SignalWindowDynamic& plot, ViewWindow& view, const TimeCursorInput& in);
