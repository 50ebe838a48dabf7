#pragma once

// The time window of trend graphs: zoom, shift and re-centring inside the stored results. Times
// are 64-bit counts of 100 ns.

#include <cstdint>

// The process-wide trend state that the graph container writes and the trend graphs read.
struct TrendState {
    int mode = 0; // 0 live view, 1 trend view
    int64_t position = 0; // the stored result every graph shows in the trend view
    int64_t start = INT64_MAX; // earliest and latest stored result; nothing stored: INT64_MAX and 0
    int64_t end = 0;
    int64_t axisStart = 0; // start and end as the trend view was built
    int64_t axisEnd = 0;
    bool relativeTime = false; // the position shows as the time since start
    int64_t liveSpan = 0; // the window of the live view
};

// The one trend state of the program.
TrendState& trendState();

struct TrendWindow {
    int64_t from = 0;
    int64_t to = 0;
    int64_t width() const { return to - from; }
    bool operator==(const TrendWindow&) const = default;
};

inline constexpr int64_t ticksPerMinute = 600000000;

// The live span in minutes.
void setTrendSpanMinutes(TrendState& state, int minutes);

// Moves the window inside the stored results keeping the width; a wider window is cut to them.
void clampTrendWindowSpan(const TrendState& state, TrendWindow& window, int64_t width);
void clampTrendWindow(const TrendState& state, TrendWindow& window);
// Brings the position back into the window, a third of the width from the edge it left by;
// false when it was inside.
bool centreTrendWindow(const TrendState& state, TrendWindow& window);
// Half the width (at least a second) or twice, about the position.
void zoomInTrendWindow(const TrendState& state, TrendWindow& window);
void zoomOutTrendWindow(const TrendState& state, TrendWindow& window);
// A fifth of the width.
void shiftTrendWindowBack(const TrendState& state, TrendWindow& window);
void shiftTrendWindowForward(const TrendState& state, TrendWindow& window);

// How far a held trend key jumps beyond the neighbouring stored result: nothing for the first 15
// repeats, then 1/1600 of the stored span growing to 1/25.
int64_t trendJump(const TrendState& state, int repeats);
// How far a trend key steps on a graph's static plot, in pixels: one more every ten repeats.
inline int trendPlotPixels(int repeats)
{
    return repeats / 10 + 1;
}
