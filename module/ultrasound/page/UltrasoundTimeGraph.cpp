/*
 * Narrows the general time graph by switching its extras off in the constructor, which also
 * measures the margins for the axis numbers once. Drawing then needs only the curve, its axes and
 * the units.
 */
#include "module/ultrasound/page/UltrasoundTimeGraph.h"

#include "core/buffer/DataBuffer.h"
#include "ui/resources/GuiResources.h"

UltrasoundTimeGraph::UltrasoundTimeGraph()
{
    titleLine_ = false;
    showResolution_ = false;
    showReadouts = false;
    hideWhenEmpty_ = true;
    framed_ = true;
    highlightFrame_ = false;
    const TextSize widest = textMeasure().extent(GraphFont::Label, L"+888888.88888");
    // A sixth of the widest label, rounded up: 100 pixels give 17.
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
    canvas.setTextColour(GuiResources::instance().scheme()[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    drawCurveOnAxes(canvas, values);
    // The clip is lifted before the units are drawn, so that it cannot cut them off.
    linePlot.clearClip(canvas);
    drawAxisUnits(canvas);
}
