#pragma once

// The ultrasound page's time graph: the probe's latest signal and its axes, nothing more. No header
// line, cursor or read-out, none of the marks a measurement's flags ask for, and no revolution
// view; the frame keeps the graph's colour while the graph has the focus. Room for the axis
// numbers is kept at the top and the right; without a signal only the cleared plot and the frame
// show.

#include "graph/CGraphTime.h"

class UltrasoundTimeGraph : public CGraphTime {
public:
    UltrasoundTimeGraph();
    const PixelRect& plotArea() const { return linePlot.plotRect; }

protected:
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
};
