#pragma once

// The graph of a spectrum result: the amplitude of each line over frequency with a cursor, its
// read-out and the result's fault line.

#include "graph/CGraphDynamic.h"
#include "graph/model/SignalWindowDynamic.h"

class CGraphSpectrum : public CGraphDynamic {
public:
    CGraphSpectrum();

    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    bool canShowStatistics() const override { return true; }
    const std::wstring& readout() const { return readout_; }

protected:
    void initAxes() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return amplitudePlot.plotWidth(); }
    void zoomInY() override { amplitudePlot.yAxis.zoomInAt(0.0); }
    void zoomOutY() override { amplitudePlot.yAxis.zoomOutAt(0.0); }
    void shiftUp(int) override { amplitudePlot.yAxis.shiftUp(); }
    void shiftDown(int) override { amplitudePlot.yAxis.shiftDown(); }
    void setXAxisFromWindow() override;

    SignalWindowDynamic amplitudePlot;

private:
    void updateReadout();

    std::wstring readout_;
};
