/*
 * Adds a second cursor and a time axis to the curve graphs. The second cursor is kept as an offset
 * from the first: its moves change the offset, and for a delta cursor the offset in turn limits
 * how far the first may go. The remaining methods prepare a plot's unit, trigger origin and
 * window, and gather the input of the read-out.
 */
#include "graph/CGraphDynamicTimeOrbit.h"

#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"

TimeCursorType CGraphDynamicTimeOrbit::cursorType() const
{
    const uint32_t type = viewSettings().cursorType;
    // A stored number other than 1 or 2 falls back to the single cursor.
    return type == 1 || type == 2 ? static_cast<TimeCursorType>(type) : TimeCursorType::Single;
}

bool CGraphDynamicTimeOrbit::canMoveSecondCursorLeft() const
{
    return hasData() && hasSecondCursor() && cursorType() != TimeCursorType::Single && view().secondOffset() > 1;
}

bool CGraphDynamicTimeOrbit::canMoveSecondCursorRight() const
{
    if (!hasData() || !hasSecondCursor())
        return false;
    switch (cursorType()) {
    case TimeCursorType::Periodic:
        return view().secondOffset() < last_;
    case TimeCursorType::Delta:
        return view().cursor() + view().secondOffset() < last_;
    default:
        return false;
    }
}

int CGraphDynamicTimeOrbit::lastUsableIndex() const
{
    if (hasSecondCursor() && cursorType() == TimeCursorType::Delta)
        return std::max(first_, last_ - view().secondOffset());
    return last_;
}

void CGraphDynamicTimeOrbit::moveSecondCursorLeft(int repeats)
{
    if (cursorType() == TimeCursorType::Single)
        return;
    int& offset = view().secondOffset();
    // The offset never drops below 1 here, so the two cursors cannot coincide.
    offset = std::max(offset - stepsToIndexes(repeats), 1);
}

void CGraphDynamicTimeOrbit::moveSecondCursorRight(int repeats)
{
    int& offset = view().secondOffset();
    switch (cursorType()) {
    case TimeCursorType::Periodic:
        offset = std::min(offset + stepsToIndexes(repeats), last_);
        break;
    case TimeCursorType::Delta:
        offset += stepsToIndexes(repeats);
        // With last_ at 1023 and the cursor at 1000, an offset stepped from 20 to 30 would reach
        // 1030 and is cut to 23.
        if (view().cursor() + offset > last_)
            offset = last_ - view().cursor();
        break;
    default:
        break;
    }
}

void CGraphDynamicTimeOrbit::setTimeAxisUnit(SignalWindowDynamic& plot)
{
    const TimeAxisUnit unit = timeAxisUnit(dataBuffer()->getDuration(), xResolution_);
    plot.xAxis.setUnitFactor(unit.factor);
    xUnitText_ = unit.text;
}

void CGraphDynamicTimeOrbit::placeTrigger(std::initializer_list<SignalWindowDynamic*> plots)
{
    bool moved = false;
    // The call stands before the "||" so that each plot's axis is set; the other way round, plots
    // after the first move would be skipped.
    for (SignalWindowDynamic* plot : plots)
        moved = applyTriggerOffset(plot->xAxis, view(), firstUsableIndex(), lastUsableIndex()) || moved;
    if (moved)
        clampCursor();
}

void CGraphDynamicTimeOrbit::setTimeWindow(SignalWindowDynamic& plot)
{
    const bool whole = view().start() == first_ && view().end() == last_;
    plot.xAxis.setRoundUserTop(dataBuffer() && dataBuffer()->currentParams->isTriggerControlled() && whole);
    // The view's end is inclusive, so a window of 0 to 1023 spans 0 to 1024 on the axis.
    plot.xAxis.setUserRange(view().start(), view().end() + 1);
}

std::wstring CGraphDynamicTimeOrbit::writeTimeReadout(Canvas& canvas, const SignalWindowDynamic& plot,
    const double* values, double totalRms, double totalPeak, std::wstring_view name, std::wstring_view yUnit)
{
    TimeCursorInput in;
    in.values = values;
    in.count = pointCount_;
    in.first = firstUsableIndex();
    // Takes the full end, not lastUsableIndex(), because a delta's second cursor may stand beyond
    // that limit.
    in.last = last_;
    in.resolution = xResolution_;
    in.type = static_cast<int>(hasSecondCursor() ? cursorType() : TimeCursorType::Single);
    in.totalRms = totalRms;
    in.totalPeak = totalPeak;
    in.name = name;
    in.xUnit = xUnitText_;
    in.yUnit = yUnit;
    in.showValues = GlobalSettings::live().showCursorValues;
    // The "::" is needed to reach the free function, which this method's own name hides.
    return ::writeTimeReadout(canvas, plot, view(), in);
}
