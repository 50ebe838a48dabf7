/*
 * Handles one plot of a time signal: the keys for its Y axis, a second cursor kept as an offset in
 * samples, and the texts around the plot. setup picks the time unit and the unit texts for the
 * data, setXAxisFromWindow passes the visible window on to the axis, and drawTexts prints whatever
 * readout_ holds at that moment.
 */
#include "graph/CGraphSignalPlot.h"

#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

CGraphSignalPlot::CGraphSignalPlot()
{
    heightClass_ = 1;
    signalPlot.xAxis.setNiceRounding(false);
}

TimeCursorType CGraphSignalPlot::cursorType() const
{
    // A stored type other than 1 or 2 counts as Single, which switches off the second cursor in
    // the tests and moves below.
    const uint32_t type = viewSettings().cursorType;
    return type == 1 || type == 2 ? static_cast<TimeCursorType>(type) : TimeCursorType::Single;
}

bool CGraphSignalPlot::canMoveSecondCursorLeft() const
{
    return hasData() && cursorType() != TimeCursorType::Single && view().secondOffset() > 1;
}

bool CGraphSignalPlot::canMoveSecondCursorRight() const
{
    return hasData() && cursorType() != TimeCursorType::Single && view().secondOffset() < last_;
}

bool CGraphSignalPlot::canZoomInY() const
{
    return hasData() && signalPlot.yAxis.isDrawable();
}

bool CGraphSignalPlot::canZoomOutY() const
{
    return hasData() && signalPlot.yAxis.canZoomOut();
}

bool CGraphSignalPlot::canShiftUp() const
{
    return hasData() && signalPlot.yAxis.canShiftUp();
}

bool CGraphSignalPlot::canShiftDown() const
{
    return hasData() && signalPlot.yAxis.canShiftDown();
}

void CGraphSignalPlot::moveSecondCursorLeft(int repeats)
{
    // The offset stops at 1, so the second cursor cannot land on the main one: an offset of 5
    // moved by 10 indexes becomes 1.
    if (cursorType() != TimeCursorType::Single)
        view().secondOffset() = std::max(view().secondOffset() - stepsToIndexes(repeats), 1);
}

void CGraphSignalPlot::moveSecondCursorRight(int repeats)
{
    if (cursorType() != TimeCursorType::Single)
        view().secondOffset() = std::min(view().secondOffset() + stepsToIndexes(repeats), last_);
}

void CGraphSignalPlot::setXAxisFromWindow()
{
    // The axis ends one index past the last visible sample, so a window from 0 to 99 gives a range
    // of 0 to 100.
    signalPlot.xAxis.setUserRange(view().start(), view().end() + 1);
}

void CGraphSignalPlot::layout(int left, int right, int top, int bottom, int)
{
    signalPlot.SignalWindowDynamic::layout(textMeasure(), { left, top, right, bottom }, 1, true);
}

void CGraphSignalPlot::setup()
{
    CGraphDynamic::setup();
    const TimeAxisUnit time = timeAxisUnit(dataBuffer()->getDuration(), xResolution_);
    signalPlot.xAxis.setUnitFactor(time.factor);
    xUnitText_ = time.text;
    unitText_ = unitText(dataBuffer()->getUnit(0));
}

void CGraphSignalPlot::drawTexts(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    signalPlot.drawAxisUnits(canvas, xUnitText_, unitText_);
    signalPlot.drawReadoutAndStatus(canvas, showReadouts ? std::wstring_view(readout_) : std::wstring_view(), statusText_, unitText_,
        scheme[ColourScheme::TextNotSelected], scheme[ColourScheme::TextWarning]);
}
