#include "graph/model/TimeReadout.h"

#include <cfloat>

#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/NumberText.h"

TimeAxisUnit timeAxisUnit(double duration, double resolution)
{
    if (duration <= 5.0)
        return { resolution * 1000.0, L"ms" };
    return { resolution, L"s" };
}

void drawPeriodicLines(
    Canvas& canvas, const SignalWindowDynamic& plot, const DrawPen& pen, int cursor, int offset, int start, int end)
{
    if (offset < 1)
        return;
    for (int k = 1; k <= 5 && cursor + k * offset <= end; ++k)
        plot.drawCursorLine(canvas, pen, cursor + k * offset);
    for (int k = 1; k <= 5 && cursor - k * offset >= start; ++k)
        plot.drawCursorLine(canvas, pen, cursor - k * offset);
}

std::wstring periodReadout(const GraphAxis& x, int offset, double resolution)
{
    const double frequency = offset > 0 && resolution > 0.0 ? 1.0 / (offset * resolution) : DBL_MAX;
    return L"d=" + statusValueText(offset * x.unitFactor()) + L";f="
        + frequencyText(frequency, GlobalSettings::live().precisionStatus, true) + k6200::frequencyUnitName();
}

namespace {

std::wstring periodText(const SignalWindowDynamic& plot, const TimeCursorInput& in, int offset)
{
    return L";" + periodReadout(plot.xAxis, offset, in.resolution);
}

} // namespace

std::wstring writeTimeReadout(
    Canvas& canvas, const SignalWindowDynamic& plot, ViewWindow& view, const TimeCursorInput& in)
{
    const int cursor = view.cursor();
    if (!in.values || cursor < in.first || cursor > in.last || cursor >= in.count)
        return {};
    const double value = in.values[cursor];
    const DrawPen marker = plot.style.cursor;
    const DrawPen second { marker.colour, 1, PenStyle::Dotted };
    const std::wstring time = L"t=" + statusValueText(toDisplay(plot.xAxis, cursor));
    const std::wstring valueText = L";" + std::wstring(in.name) + L"=" + statusValueText(toDisplay(plot.yAxis, value));
    const auto type = static_cast<TimeCursorType>(in.type);
    if (type != TimeCursorType::Periodic && type != TimeCursorType::Delta) {
        plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
        return time + valueText + L";totRMS=" + statusValueText(toDisplay(plot.yAxis, in.totalRms)) + L";tot0P="
            + statusValueText(toDisplay(plot.yAxis, in.totalPeak));
    }
    view.setSecondCursorDefault();
    const int offset = view.secondOffset();
    if (type == TimeCursorType::Periodic) {
        drawPeriodicLines(canvas, plot, second, cursor, offset, view.start(), view.end());
        plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
        return time + periodText(plot, in, offset) + valueText + L";totRMS="
            + statusValueText(toDisplay(plot.yAxis, in.totalRms)) + L";tot0P="
            + statusValueText(toDisplay(plot.yAxis, in.totalPeak));
    }
    const int secondIndex = cursor + offset;
    const double rangeRms = rmsInRange(in.values, cursor, secondIndex, in.count, 0.0);
    const double rangePeak = peakInRange(in.values, cursor, secondIndex, in.count, 0.0);
    plot.drawLevelLine(canvas, second, rangeRms);
    if (secondIndex <= view.end())
        plot.drawCursorLine(canvas, second, secondIndex);
    plot.drawCursorCross(canvas, marker, cursor, value, in.showValues, in.showValues);
    return time + periodText(plot, in, offset) + valueText + L";RMS=" + statusValueText(toDisplay(plot.yAxis, rangeRms))
        + L";0P=" + statusValueText(toDisplay(plot.yAxis, rangePeak));
}
