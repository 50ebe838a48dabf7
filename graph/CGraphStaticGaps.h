#pragma once

// The graph of a centre-line measurement: the gaps of two proximity probes A and B and the shaft
// position X, Y from them, as one line of text, or in the trend form as the centre-line path
// (view 0), the trends of A and B (1) or of X and Y (2).

#include <string>

#include "graph/CGraphStatic.h"
#include "graph/model/AngleLabel.h"

class CGraphStaticGaps : public CGraphStatic {
public:
    CGraphStaticGaps();

    bool canShowProperties() const override { return runUpMode_ || historyMode_; }
    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    const SignalWindowDynamic* staticPlot() const override { return timeAxisSet_ ? &trendA : nullptr; }

    int gapsView() const;
    std::wstring valueText() const;

protected:
    int mainPlotWidth() const override { return trendA.plotWidth(); }
    void zoomInX() override;
    void zoomOutX() override;
    void zoomInY() override;
    void zoomOutY() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void recompute() override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;

    SignalWindowProporcional trendA, trendB, trendX, trendY;
    SignalWindowProporcional centrePlot;
    AngleLabel angleLabelA;
    AngleLabel angleLabelB;

private:
    enum Column { A, B, X, Y };
    // The two trends of the pair the view shows.
    SignalWindowProporcional& upper() { return gapsView() == 2 ? trendX : trendA; }
    SignalWindowProporcional& lower() { return gapsView() == 2 ? trendY : trendB; }
    const SignalWindowProporcional& upper() const { return gapsView() == 2 ? trendX : trendA; }
    const SignalWindowProporcional& lower() const { return gapsView() == 2 ? trendY : trendB; }
    bool pairShown() const { return trendShown_ && gapsView() != 0; }
    void drawSingle(Canvas& canvas);
    void drawTrend(Canvas& canvas);

    CursorPair cursor_[4] {};
};
