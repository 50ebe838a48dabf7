/*
 * Chooses the text shown where a graph has no data to plot and draws it into the plot area.
 */
#include "graph/model/GraphNotice.h"

#include "core/result/ResultStatus.h"
#include "text/sections/ErrorTexts.h"

std::wstring speedNoticeText(uint32_t status, bool triggerControlled, double speed)
{
    // The low-speed test comes first, so a status with both conditions gives a low-speed text.
    // Trigger control then decides before the speed value is looked at; otherwise a speed of 0 or
    // below reads as no speed.
    if (hasLowSpeed(status)) {
        if (triggerControlled)
            return ErrorTexts.NoTrig;
        return speed > 0.0 ? ErrorTexts.LoSpeed : ErrorTexts.NoSpeed;
    }
    if (hasHighSpeed(status))
        return ErrorTexts.HiSpeed;
    return {};
}

std::wstring noDataText(std::wstring_view note)
{
    std::wstring text = ErrorTexts.NoData;
    if (!note.empty()) {
        text += L" - ";
        text += note;
    }
    return text;
}

void drawNotice(
    Canvas& canvas, const SignalWindow& plot, std::wstring_view caption, std::wstring_view unit, uint32_t colour)
{
    CanvasStateGuard keep(canvas);
    canvas.setTextColour(colour);
    canvas.setFont(GraphFont::Title);
    plot.drawTextInPlot(canvas, caption);
    if (unit.empty())
        return;
    canvas.setFont(GraphFont::Bold);
    plot.drawTextLine(canvas, L"U:" + std::wstring(unit), 0);
}
