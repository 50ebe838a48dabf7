/*
 * Turns a cursor position on a time curve into plot marks and one line of read-out text.
 * writeTimeReadout reads the cursor from the view, rejects an unusable one, then branches by
 * cursor type. The single type shows the totals handed in, the periodic type adds evenly spaced
 * lines and a period, and the delta type computes RMS and peak between two cursors. Positions are
 * sample indexes, converted to axis units for the text.
 */
#include "graph/model/TimeReadout.h"

#include <cfloat>

#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "graph/model/ReadoutText.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/NumberText.h"

// The limit itself counts as short: a duration of 5.0 gives ms, so a resolution of 0.001 becomes a
// factor of 1.0 ms a sample.
TimeAxisUnit timeAxisUnit(double duration, double resolution)
{
    if (duration <= 5.0)
        return { resolution * 1000.0, L"ms" };
    return { resolution, L"s" };
}

void drawPeriodicLines(
    Canvas& canvas, const SignalWindowDynamic& plot, const DrawPen& pen, int cursor, int offset, int start, int end)
{
    // A zero offset would put the lines on the cursor itself, and a negative one would swap the
    // sides so that each loop tested the wrong limit.
    if (offset < 1)
        return;
    // With cursor 100, offset 30 and end 200 this draws 130, 160 and 190, and stops at 220.
    for (int k = 1; k <= 5 && cursor + k * offset <= end; ++k)
        plot.drawCursorLine(canvas, pen, cursor + k * offset);
    for (int k = 1; k <= 5 && cursor - k * offset >= start; ++k)
        plot.drawCursorLine(canvas, pen, cursor - k * offset);
}

std::wstring periodReadout(const GraphAxis& x, int offset, double resolution, std::wstring_view xUnit)
{
    // An offset of 50 samples at 0.001 s gives 1 / 0.05 = 20. Without a positive period DBL_MAX
    // stands in, which avoids a division by zero.
    const double frequency = offset > 0 && resolution > 0.0 ? 1.0 / (offset * resolution) : DBL_MAX;
    return L"d=" + withUnit(statusValueText(offset * x.unitFactor()), xUnit) + L";f="
        + frequencyText(frequency, GlobalSettings::live().precisionStatus, true) + k6200::frequencyUnitName();
}

namespace {

std::wstring periodText(const SignalWindowDynamic& plot, const TimeCursorInput& in, int offset)
{
    return L";" + periodReadout(plot.xAxis, offset, in.resolution, in.xUnit);
}

std::wstring totalsText(const SignalWindowDynamic& plot, const TimeCursorInput& in, const wchar_t* rmsName,
    const wchar_t* peakName, double rms, double peak)
{
    return L";" + std::wstring(rmsName) + L"=" + withUnit(statusValueText(toDisplay(plot.yAxis, rms)), in.yUnit) + L";"
        + peakName + L"=" + withUnit(statusValueText(toDisplay(plot.yAxis, peak)), in.yUnit);
}

} // namespace

std::wstring writeTimeReadout(
    Canvas& canvas, const SignalWindowDynamic& plot, ViewWindow& view, const TimeCursorInput& in)
{
    const int cursor = view.cursor();
    // This test comes before any drawing and before the view is changed, so a rejected cursor
    // leaves both as they were.
    if (!in.values || cursor < in.first || cursor > in.last || cursor >= in.count)
        return {};
    const double value = in.values[cursor];
    const DrawPen marker = plot.style.cursor;
    const DrawPen second { marker.colour, 1, PenStyle::Dotted };
    const std::wstring time = L"t=" + withUnit(statusValueText(toDisplay(plot.xAxis, cursor)), in.xUnit);
    const std::wstring valueText
        = L";" + std::wstring(in.name) + L"=" + withUnit(statusValueText(toDisplay(plot.yAxis, value)), in.yUnit);
    const auto type = static_cast<TimeCursorType>(in.type);
    if (type != TimeCursorType::Periodic && type != TimeCursorType::Delta) {
        plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
        return time + valueText + totalsText(plot, in, L"totRMS", L"tot0P", in.totalRms, in.totalPeak);
    }
    // Must run before the offset is read, because it may write a default into the view's shared
    // state.
    view.setSecondCursorDefault();
    const int offset = view.secondOffset();
    if (type == TimeCursorType::Periodic) {
        drawPeriodicLines(canvas, plot, second, cursor, offset, view.start(), view.end());
        plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
        return time + periodText(plot, in, offset) + valueText
            + totalsText(plot, in, L"totRMS", L"tot0P", in.totalRms, in.totalPeak);
    }
    const int secondIndex = cursor + offset;
    const double rangeRms = rmsInRange(in.values, cursor, secondIndex, in.count, 0.0);
    const double rangePeak = peakInRange(in.values, cursor, secondIndex, in.count, 0.0);
    plot.drawLevelLine(canvas, second, rangeRms);
    // The range values above are computed even when the second cursor lies beyond the visible
    // window; just its line is left out.
    if (secondIndex <= view.end())
        plot.drawCursorLine(canvas, second, secondIndex);
    plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
    return time + periodText(plot, in, offset) + valueText + totalsText(plot, in, L"RMS", L"0P", rangeRms, rangePeak);
}
