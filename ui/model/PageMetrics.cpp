/*
 * Derives the page body and graph heights from font heights and configured minimums, and holds one
 * shared set of metrics. That set stays at its defaults until a caller assigns a computed result
 * to it.
 */
#include "ui/model/PageMetrics.h"

#include <algorithm>

PageMetrics PageMetrics::compute(const Inputs& in)
{
    constexpr int margin = 5;
    PageMetrics m;
    m.statusBarHeight = in.statusBarHeight;
    m.workArea = { 0, in.statusBarHeight, in.pageWidth, in.pageHeight };
    const int f = in.smallFontHeight;
    const int v = in.valueTextHeight;
    const int limit = (in.pageHeight - in.statusBarHeight) * 3 / 2;

    // With f 12, label font 20 and minimum 30: max(20, 24) + 2 is 26, raised to 30, plus 18 gives
    // 48.
    const int a = std::min(std::max(std::max(in.labelFontHeight, 2 * f) + 2, in.minimumStaticHeight) + f + 6, limit);
    const int b1 = std::max(5 * v + margin, in.minimumDynamicHeight);
    const int b2 = std::max(4 * v + margin, in.minimumDynamicHeight);
    m.graphHeights[0] = a;
    m.graphHeights[1] = std::min(f + 6 + b1, limit) - 1;
    m.graphHeights[2] = std::min(f + 6 + 2 * b2, limit) - 1;
    m.graphHeights[3] = std::min(f + 3 * b2 + 6, limit) - 1;
    m.graphHeights[4] = std::min(f + 3 * a + 6, limit);
    m.dynamicRowHeight = b1;
    return m;
}

PageMetrics& PageMetrics::current()
{
    static PageMetrics metrics;
    return metrics;
}
