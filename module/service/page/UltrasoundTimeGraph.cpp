/*
 * Draws the time signal as one curve between the view's start and end, with axes and grids below
 * it. The constructor sets the frame and margins, layout places the plot, and draw leaves the area
 * empty when there is nothing to show.
 */
#include "module/service/page/UltrasoundTimeGraph.h"

#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "ui/resources/GuiResources.h"

UltrasoundTimeGraph::UltrasoundTimeGraph()
{
    titleLine_ = false;
    showResolution_ = false;
    showReadouts = false;
    hideWhenEmpty_ = true;
    framed_ = true;
    highlightFrame_ = false;
    // Both margins follow the label font: a text 80 wide gives a right margin of (80 + 5) / 6 =
    // 14, a sixth rounded up.
    const TextSize widest = textMeasure().extent(GraphFont::Label, L"+888888.88888");
    rightMargin_ = (widest.width + 5) / 6;
    topMargin_ = widest.height + 5;
}

void UltrasoundTimeGraph::layout(int left, int right, int top, int bottom, int)
{
    // No read-out line above the plot.
    linePlot.SignalWindowDynamic::layout(textMeasure(), { left, top, right, bottom }, 0, true);
}

void UltrasoundTimeGraph::draw(Canvas& canvas)
{
    const double* values = dataBuffer()->getMainArray();
    if (!hasData() || values == nullptr || pointCount_ <= 0) {
        return;
    }
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    linePlot.drawXAxis(canvas, linePlot.plotRect);
    linePlot.drawYAxis(canvas, linePlot.plotRect);
    const bool allLines = GlobalSettings::live().graphGrid && viewSettings().cursorType == 0;
    linePlot.drawXGrid(canvas, linePlot.plotRect, allLines);
    linePlot.drawYGrid(canvas, linePlot.plotRect, allLines);
    // The clip keeps the curve inside the plot. It is cleared afterwards so that later drawing on
    // the same canvas is not cut off.
    linePlot.selectPlotClip(canvas);
    linePlot.drawCurve(
        canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, values, view().start(), view().end());
    linePlot.clearClip(canvas);
}
