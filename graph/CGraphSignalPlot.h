#pragma once

// What the cepstrum and Zelt graphs share: one plot over sample indexes shown as time, its Y keys,
// and a second cursor (periodic or delta, by the node's cursor type) that does not hold back the
// main cursor.

#include "graph/CGraphDynamic.h"
#include "graph/model/SignalWindow2D.h"
#include "graph/model/TimeReadout.h"

class CGraphSignalPlot : public CGraphDynamic {
public:
    CGraphSignalPlot();

    bool canMoveSecondCursorLeft() const override;
    bool canMoveSecondCursorRight() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    const std::wstring& readout() const { return readout_; }

protected:
    int mainPlotWidth() const override { return signalPlot.plotWidth(); }
    void moveSecondCursorLeft(int repeats) override;
    void moveSecondCursorRight(int repeats) override;
    void zoomInY() override { signalPlot.yAxis.zoomInAt(0.0); }
    void zoomOutY() override { signalPlot.yAxis.zoomOutAt(0.0); }
    void shiftUp(int) override { signalPlot.yAxis.shiftUp(); }
    void shiftDown(int) override { signalPlot.yAxis.shiftDown(); }
    void setXAxisFromWindow() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void setup() override;

    TimeCursorType cursorType() const;
    // The read-out on the first text line, then the unit and the status text.
    void drawTexts(Canvas& canvas);

    SignalWindowProporcional signalPlot;
    std::wstring unitText_;
    std::wstring xUnitText_;
    std::wstring readout_;
};
