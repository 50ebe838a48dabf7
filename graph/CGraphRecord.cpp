/*
 * Shows the elapsed time of a recording as text, followed by the set length if there is one. setup
 * formats the length once, while progressText formats the elapsed time at each call, so the length
 * appears only after setup has run.
 */
#include "graph/CGraphRecord.h"

#include "core/buffer/DataBufferRecord.h"
#include "core/measure/TypeParams.h"
#include "text/format/DateText.h"
#include "text/sections/DeviceMsgTexts.h"
#include "ui/resources/GuiResources.h"

CGraphRecord::CGraphRecord()
{
    heightClass_ = 0;
}

void CGraphRecord::setup()
{
    CGraph::setup();
    const auto* record = dataBuffer()->currentParams->params<k6200::RecordParams>();
    // Missing record parameters or a length of 0 leave the text empty, and progressText then gives
    // the elapsed time alone.
    const int64_t length = record ? record->triggerSettings.getLengthTicks() : 0;
    lengthText_ = length > 0 ? durationText(length) : std::wstring();
}

std::wstring CGraphRecord::progressText() const
{
    // The cast gives null for a missing buffer or one of another type; the time then reads as 0.
    const auto* record = dynamic_cast<const k6200::DataBufferRecord*>(dataBuffer());
    const std::wstring elapsed = durationText(record ? static_cast<int64_t>(record->recordedAmount) : 0);
    return lengthText_.empty() ? elapsed : elapsed + L" / " + lengthText_;
}

void CGraphRecord::layout(int left, int right, int top, int bottom, int)
{
    valuePlot.setRect(textMeasure(), { left, top, right, bottom }, 1, false);
}

void CGraphRecord::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Title);
    valuePlot.drawTextInPlot(canvas, progressText());
    const auto* record = dynamic_cast<const k6200::DataBufferRecord*>(dataBuffer());
    if (record && record->state == 1) {
        canvas.setFont(GraphFont::Bold);
        valuePlot.drawTextLine(canvas, DeviceMsgTexts.WaitingTrig.str(), 0);
    }
}
