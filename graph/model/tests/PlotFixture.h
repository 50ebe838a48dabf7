#pragma once

#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/testing/FixedTextMeasure.h"
#include "graph/model/testing/RecordingCanvas.h"

// An area whose plot rectangle and axes are set directly: X maps xLow..xHigh onto the plot's
// left..right, Y maps yLow..yHigh onto bottom..top.
inline void placePlot(SignalWindowDynamic& area, const PixelRect& plot, double xLow, double xHigh, double yLow, double yHigh)
{
    area.plotRect = plot;
    area.textRect = plot;
    area.frameRect = plot;
    area.plotClip = { plot.left, plot.top, plot.right + 1, plot.bottom + 1 };
    area.xAxis.setPixelSpan(plot.left, plot.right);
    area.yAxis.setPixelSpan(plot.bottom, plot.top);
    area.xAxis.setUserRange(xLow, xHigh);
    area.yAxis.setRangeMode(AxisRangeMode::User);
    area.yAxis.setUserRange(yLow, yHigh);
}
