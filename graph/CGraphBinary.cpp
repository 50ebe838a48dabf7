/*
 * Paints a switch state as one large digit in place of a curve. setup fetches the unit text,
 * recompute refreshes the header texts, and draw derives the digit itself right before painting
 * it. A notice takes the digit's place when there is no data or the result's speed or status calls
 * for one.
 */
#include "graph/CGraphBinary.h"

#include "core/buffer/DataBufferBinary.h"
#include "graph/model/GraphNotice.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

CGraphBinary::CGraphBinary()
{
    heightClass_ = 0;
}

void CGraphBinary::setup()
{
    CGraph::setup();
    unitText_ = unitText(dataBuffer()->getUnit(0));
}

void CGraphBinary::updateStateText()
{
    const auto* binary = dynamic_cast<const k6200::DataBufferBinary*>(dataBuffer());
    // The pointer cast gives null for another kind of buffer, and the text then falls back to "0",
    // the same as an input that is off.
    stateText_ = binary && binary->value ? L"1" : L"0";
}

void CGraphBinary::recompute()
{
    // Clears the texts so that the header does not keep the speed and status of an earlier result.
    if (!hasData()) {
        speedText_.clear();
        statusText_.clear();
        return;
    }
    updateSpeedText();
    updateStatusText();
}

void CGraphBinary::layout(int left, int right, int top, int bottom, int)
{
    valuePlot.setRect(textMeasure(), { left, top, right, bottom }, 1, false);
}

void CGraphBinary::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    if (!hasData()) {
        drawNotice(canvas, valuePlot, noDataText(subtitle_), unitText_, scheme[ColourScheme::TextNotSelected]);
        return;
    }
    const ResultHeader& header = *dataBuffer()->currentHeader;
    const std::wstring notice
        = speedNoticeText(header.status, dataBuffer()->currentParams->isTriggerControlled(), header.speed);
    if (!notice.empty()) {
        drawNotice(canvas, valuePlot, notice, unitText_, scheme[ColourScheme::TextWarning]);
        return;
    }
    updateStateText();
    valuePlot.drawValueDisplay(canvas, stateText_, L"", L"", L"", scheme[ColourScheme::TextNotSelected], 0);
    if (!statusText_.empty()) {
        canvas.setFont(GraphFont::Readout);
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        valuePlot.drawTextLineRight(canvas, statusText_, 0);
    }
}
