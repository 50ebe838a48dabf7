/*
 * Keeps the time window of trend graphs inside the stored results while it is zoomed, shifted or
 * brought back to the current position. The functions first place the window freely, then pass it
 * with its intended width to clampTrendWindowSpan. They read the limits and position from a
 * TrendState and change just the window, except for setTrendSpanMinutes, which writes the live
 * span.
 */
#include "graph/model/TrendWindow.h"

#include <algorithm>

namespace {

constexpr int64_t oneSecond = 10000000;

} // namespace

TrendState& trendState()
{
    static TrendState state;
    return state;
}

void setTrendSpanMinutes(TrendState& state, int minutes)
{
    state.liveSpan = static_cast<int64_t>(minutes) * ticksPerMinute;
}

void clampTrendWindowSpan(const TrendState& state, TrendWindow& window, int64_t width)
{
    // The order matters for a window wider than the results. With results 0..100 and a window
    // 50..200, the first step gives -50..100, the second 0..150, and the final limits cut it to
    // 0..100.
    if (window.to > state.end) {
        window.to = state.end;
        window.from = window.to - width;
    }
    if (window.from < state.start) {
        window.from = state.start;
        window.to = window.from + width;
    }
    window.to = std::min(window.to, state.end);
    window.from = std::max(window.from, state.start);
}

void clampTrendWindow(const TrendState& state, TrendWindow& window)
{
    clampTrendWindowSpan(state, window, window.width());
}

bool centreTrendWindow(const TrendState& state, TrendWindow& window)
{
    const int64_t w = window.width();
    const int64_t third = w / 3;
    if (state.position < window.from) {
        // With width 90 and position 10, a window at 100..190 moves to -20..70, and the clamp then
        // shifts it to 0..90 if the results start at 0.
        window.from = state.position - third;
        window.to = window.from + w;
    } else if (state.position > window.to) {
        window.to = state.position + third;
        window.from = window.to - w;
    } else {
        return false;
    }
    clampTrendWindowSpan(state, window, w);
    return true;
}

void zoomInTrendWindow(const TrendState& state, TrendWindow& window)
{
    const int64_t w = std::max(window.width() / 2, oneSecond);
    window.from = state.position - w / 2;
    window.to = window.from + w;
    clampTrendWindowSpan(state, window, w);
}

void zoomOutTrendWindow(const TrendState& state, TrendWindow& window)
{
    const int64_t w = window.width();
    // One old width on either side of the position doubles the window; near an end of the results
    // the clamp moves it off centre.
    window.from = state.position - w;
    window.to = window.from + 2 * w;
    clampTrendWindowSpan(state, window, 2 * w);
}

void shiftTrendWindowBack(const TrendState& state, TrendWindow& window)
{
    const int64_t d = window.width() / 5;
    window.from -= d;
    window.to -= d;
    clampTrendWindowSpan(state, window, window.width());
}

void shiftTrendWindowForward(const TrendState& state, TrendWindow& window)
{
    const int64_t d = window.width() / 5;
    window.from += d;
    window.to += d;
    clampTrendWindowSpan(state, window, window.width());
}

int64_t trendJump(const TrendState& state, int repeats)
{
    if (repeats <= 15)
        return 0;
    // The first matching limit wins: repeat 16 moves 1/1600 of the span, repeat 30 moves 1/800,
    // and from 55 on it is 1/25.
    const int64_t divisor = repeats < 25 ? 1600
        : repeats < 35                   ? 800
        : repeats < 40                   ? 400
        : repeats < 45                   ? 200
        : repeats < 50                   ? 100
        : repeats < 55                   ? 50
                                         : 25;
    return (state.end - state.start) / divisor;
}
