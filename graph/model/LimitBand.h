#pragma once

// A measurement's alarm limits over its trend plot. Limits 1 and 3 are lower limits, 2 and 4 upper
// ones (3 and 4 the outer pair); the no-value marker stands for a limit that is not set.

#include <array>
#include <cstdint>
#include <string_view>

class Canvas;
class SignalWindowDynamic;
struct ColourScheme;

using AlarmLimitValues = std::array<double, 4>;

struct LimitColours {
    uint32_t band = 0; // the normal zone
    uint32_t alert = 0; // lines of limits 1 and 2
    uint32_t danger = 0; // lines of limits 3 and 4
    uint32_t text = 0;
    uint32_t background = 0;

    // The green, yellow and red of the value zones; the band's green faded into the background.
    static LimitColours from(const ColourScheme& scheme);
};

// The normal zone between the nearer lower and upper limit, reaching the plot's edge on a side
// without one. It goes under the grid and the curve.
void drawLimitBand(Canvas& canvas, const SignalWindowDynamic& plot, const AlarmLimitValues& limits,
    const LimitColours& colours);
// A line at each set limit and the name, one line at the left of the plot's bottom on an opaque
// background. They go over the curve.
void drawLimitLines(Canvas& canvas, const SignalWindowDynamic& plot, const AlarmLimitValues& limits,
    std::wstring_view name, const LimitColours& colours);
