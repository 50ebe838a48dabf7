/*
 * Thins a run of stored results to an even selection, then orders the chosen entries and derives
 * their third-axis positions and range.
 */
#include "graph/model/CascadeSet.h"

#include <algorithm>
#include <cmath>

std::vector<int> cascadePicks(int first, int last, int n)
{
    std::vector<int> picks;
    if (last < first)
        return picks;
    // Integer division can give more than n picks: 0 to 10 with n = 3 has step 3 and yields 0, 3,
    // 6, 10, the 9 giving way to the last index.
    const int step = std::max((last - first + 1) / std::max(n, 1), 1);
    double g = first;
    int taken = first;
    while (taken <= last) {
        if (last < g + step) {
            taken = last;
            g = last;
        }
        picks.push_back(taken);
        g += step;
        taken = static_cast<int>(std::lround(g));
    }
    return picks;
}

void rangeCascade(
    std::vector<CascadeEntry>& entries, CascadeAxis axis, double endSeconds, std::vector<double>& z, ValueRange& full)
{
    // With no entries z is emptied and full keeps its old value.
    z.clear();
    if (entries.empty())
        return;
    if (axis == CascadeAxis::Speed)
        std::sort(entries.begin(), entries.end(),
            [](const CascadeEntry& a, const CascadeEntry& b) { return a.speed < b.speed; });
    else
        std::sort(entries.begin(), entries.end(),
            [](const CascadeEntry& a, const CascadeEntry& b) { return a.seconds < b.seconds; });
    for (const CascadeEntry& e : entries)
        z.push_back(axis == CascadeAxis::Speed ? e.speed : axis == CascadeAxis::Number ? e.number : e.seconds);
    switch (axis) {
    case CascadeAxis::Number:
        full = { z.front(), z.back() };
        break;
    case CascadeAxis::Speed:
        full = { z.front(), z.back() };
        sanitizePositiveRange(full);
        break;
    case CascadeAxis::Time:
        full = { 0.0, endSeconds };
        break;
    }
}
