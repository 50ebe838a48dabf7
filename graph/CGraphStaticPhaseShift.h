#pragma once

// The graph of a phase-shift measurement between two channels: amplitude ratio B/A, phase
// difference and coherence as text, or their trends in three plots (view 0), or the complex ratio
// as a trace in a polar plot (view 1).

#include <array>
#include <string>

#include "graph/CGraphStatic.h"

class CGraphStaticPhaseShift : public CGraphStatic {
public:
    CGraphStaticPhaseShift();

    bool canShowProperties() const override { return runUpMode_ || historyMode_; }
    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    const SignalWindowDynamic* staticPlot() const override { return timeAxisSet_ ? &phasePlot : nullptr; }

    std::wstring valueText() const;
    bool polarView() const;

protected:
    void initAxes() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return ratioPlot.plotWidth(); }
    void zoomInX() override;
    void zoomOutX() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;
    void zoomInY() override;
    void zoomOutY() override;
    void shiftUp(int) override;
    void shiftDown(int) override;

    SignalWindowProporcional ratioPlot;
    SignalWindowProporcional phasePlot;
    SignalWindowProporcional coherencePlot;
    SignalWindowProporcional polarPlot;

private:
    enum Series { Ratio, Phase, Coherence, Real, Imaginary, SeriesCount };
    void drawChart(Canvas& canvas);
    // The Y axis the Y keys act on in this view.
    GraphAxis& valueAxis() { return polarView() ? polarPlot.yAxis : ratioPlot.yAxis; }
    const GraphAxis& valueAxis() const { return polarView() ? polarPlot.yAxis : ratioPlot.yAxis; }

    std::array<CursorPair, SeriesCount> cursor_ {};
};
