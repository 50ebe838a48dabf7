#pragma once

// The graph of a 1/N-octave spectrum: a bar per band, then the linear total "L" and, with a
// frequency weighting, the weighted total. While live it keeps a maximum hold and a falling peak
// per band and total; the peaks sink on a 200 ms timer.

#include <string>
#include <vector>

#include "graph/CGraphDynamic.h"
#include "graph/model/OctaveHolds.h"
#include "graph/model/SignalWindow2D.h"

class CGraphOctave : public CGraphDynamic {
public:
    CGraphOctave();

    bool canLinkWith(const CGraph& other) const override;
    bool canZoomInX() const override { return false; }
    bool canZoomOutX() const override { return false; }
    bool canShiftLeft() const override { return false; }
    bool canShiftRight() const override { return false; }
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;

    const std::wstring& readout() const { return readout_; }
    int lastCursorIndex() const { return lastCursor_; }
    bool hasWeighted() const { return weighted_; }
    const OctaveHolds& holds() const { return holds_; }
    bool timerRunning() const { return timer_ != 0; }
    // One tick of the falling peaks.
    void fallTick();

protected:
    int lastUsableIndex() const override { return lastCursor_; }
    int mainPlotWidth() const override { return bandPlot.plotWidth(); }
    void cursorLeft(int repeats) override;
    void cursorRight(int repeats) override;
    void zoomInY() override { bandPlot.yAxis.zoomIn(); }
    void zoomOutY() override { bandPlot.yAxis.zoomOut(); }
    void shiftUp(int) override { bandPlot.yAxis.shiftUp(); }
    void shiftDown(int) override { bandPlot.yAxis.shiftDown(); }
    void setXAxisFromWindow() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void recompute() override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;
    void timerEvent(QTimerEvent* event) override;

    SignalWindowProporcional bandPlot;

private:
    void placeTotals();
    void drawCursor(Canvas& canvas, const double* bands, const double* totals, bool live);

    std::vector<double> frequencies_;
    std::vector<std::wstring> labels_;
    std::vector<TickLabel> ticks_;
    std::wstring weightingLabel_;
    std::wstring unitLine_;
    std::wstring axisUnit_;
    std::wstring readoutUnit_;
    std::wstring readout_;
    PixelRect area_;
    PixelRect totalRects_[2];
    int lastCursor_ = 0;
    int bandsPerOctave_ = 1;
    bool weighted_ = false;
    bool labelsStale_ = true;
    bool timerPending_ = true;
    int timer_ = 0;
    OctaveHolds holds_;
};
