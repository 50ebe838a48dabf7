/*
 * Shows a measurement's alarm limits in two passes around the curve: drawLimitBand fills the
 * normal zone first, drawLimitLines adds the lines and the name last. Both skip limits holding the
 * no-value marker and place the others through the plot's own level scale. LimitColours::from
 * prepares the colours both share.
 */
#include "graph/model/LimitBand.h"

#include <algorithm>

#include "core/util/NoValue.h"
#include "graph/model/GraphStyle.h"
#include "graph/model/SignalWindowDynamic.h"
#include "ui/model/ColourScheme.h"

namespace {

// One part of b to parts - 1 of a, per component of a 0x00BBGGRR colour.
uint32_t mixColour(uint32_t a, uint32_t b, uint32_t parts)
{
    uint32_t mixed = 0;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        // Integer division rounds each component down: 0 mixed with 250 at 4 parts gives 250 / 4 =
        // 62.
        mixed |= ((ca * (parts - 1) + cb) / parts) << shift;
    }
    return mixed;
}

double firstSet(double a, double b)
{
    return isNoValue(a) ? b : a;
}

} // namespace

LimitColours LimitColours::from(const ColourScheme& scheme)
{
    const GraphStyle style = GraphStyle::from(scheme);
    LimitColours c;
    c.background = scheme[ColourScheme::Background];
    c.band = mixColour(c.background, style.zones[0], 4);
    c.alert = style.zones[1];
    c.danger = style.zones[2];
    c.text = scheme[ColourScheme::TextNotSelected];
    return c;
}

void drawLimitBand(Canvas& canvas, const SignalWindowDynamic& plot, const AlarmLimitValues& limits,
    const LimitColours& colours)
{
    // The inner limit of each pair bounds the zone; the outer one steps in only where the inner is
    // not set.
    const double lower = firstSet(limits[0], limits[2]);
    const double upper = firstSet(limits[1], limits[3]);
    if (isNoValue(lower) && isNoValue(upper))
        return;
    // Limits that meet or cross enclose no zone.
    if (!isNoValue(lower) && !isNoValue(upper) && lower >= upper)
        return;
    const PixelRect& r = plot.plotRect;
    // Pixels count downwards, so the upper limit gives the top. Each side is cut to the plot; a
    // zone wholly outside it ends with top below bottom and is not filled.
    const int top = isNoValue(upper) ? r.top : std::max(plot.yPixel(upper), r.top);
    const int bottom = isNoValue(lower) ? r.bottom : std::min(plot.yPixel(lower), r.bottom);
    if (top <= bottom)
        canvas.fillRect({ r.left, top, r.right + 1, bottom + 1 }, colours.band);
}

void drawLimitLines(Canvas& canvas, const SignalWindowDynamic& plot, const AlarmLimitValues& limits,
    std::wstring_view name, const LimitColours& colours)
{
    for (size_t i = 0; i < limits.size(); ++i) {
        if (!isNoValue(limits[i]))
            plot.drawLevelLine(canvas, { i < 2 ? colours.alert : colours.danger, 1, PenStyle::Solid }, limits[i]);
    }
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(colours.text);
    canvas.setTextBackground(true, colours.background);
    canvas.text(plot.plotRect.left + 2, plot.plotRect.bottom, name, TextAlign::Left | TextAlign::Bottom);
}
