#pragma once

// The graph of order analysis (type 9: amplitude and phase of the orders 1/2 and 1..10) and of
// 1x amplitude and phase (type 10). One result shows as order bars (type 9) or as text (type 10);
// the trend of the selected order as amplitude, phase and speed against time (view 1), amplitude
// and phase against speed (2), amplitude and vector deviation against speed (3), the vector path
// (4) or the vector path over time in three dimensions (5).

#include <string>
#include <vector>

#include "graph/CGraphStatic.h"
#include "graph/model/SignalWindow3D.h"

class CGraphStaticOrda : public CGraphStatic {
public:
    enum View { Single, AmplitudePhaseTime, AmplitudePhaseSpeed, DeviationSpeed, Polar, Trend3D };

    CGraphStaticOrda();

    bool canChangeViewRange() const override;
    bool canMoveCursorRight() const override;
    bool canMoveCursorLeft() const override;
    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    bool canZoomInViewRange() const override;
    bool canZoomOutViewRange() const override;
    bool canShiftViewRangeBack() const override;
    bool canShiftViewRangeForward() const override;
    const SignalWindowDynamic* staticPlot() const override { return timeAxisSet_ ? &amplitudeTimePlot : nullptr; }

    int apsView() const;
    std::wstring amplitudePhaseText() const;
    const std::vector<std::vector<std::wstring>>& ordersTable() const { return table_; }

protected:
    int mainPlotWidth() const override { return orderAmplitudePlot.plotWidth(); }
    void cursorLeft(int repeats) override;
    void cursorRight(int repeats) override;
    void zoomInX() override { zoomX(true); }
    void zoomOutX() override { zoomX(false); }
    void zoomInY() override { zoomY(true); }
    void zoomOutY() override { zoomY(false); }
    void shiftLeft(int repeats) override { shiftX(repeats, false); }
    void shiftRight(int repeats) override { shiftX(repeats, true); }
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void zoomInViewRange() override { CGraphStatic::zoomInX(); }
    void zoomOutViewRange() override { CGraphStatic::zoomOutX(); }
    void shiftViewRangeBack() override { CGraphStatic::shiftLeft(1); }
    void shiftViewRangeForward() override { CGraphStatic::shiftRight(1); }
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void recompute() override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;

    SignalWindowProporcional orderAmplitudePlot, orderPhasePlot;
    SignalWindowProporcional amplitudeTimePlot, phaseTimePlot, speedTimePlot;
    SignalWindowProporcional amplitudeSpeedPlot, phaseSpeedPlot, deviationSpeedPlot;
    SignalWindowProporcional vectorPlot;
    SignalWindow3DPolar vectorTrendPlot;

private:
    enum Value { Amplitude, PhaseValue, Speed, Real, Imaginary, Deviation, ValueCount };
    // The Y axes the Y keys of the view act on; the X axes of the speed or vector plots.
    std::vector<GraphAxis*> yAxes();
    std::vector<GraphAxis*> xAxes();
    std::vector<const GraphAxis*> yAxes() const;
    std::vector<const GraphAxis*> xAxes() const;
    bool trendTimeView() const { return rangeValid_ && historyMode_; }
    // With a valid range: whether any of the axes passes the test.
    bool anyAxisCan(const std::vector<const GraphAxis*>& axes, bool (GraphAxis::*test)() const) const;
    // The X keys act on the time window in the time view, else on the X axes about the cursor;
    // the Y keys on the Y axes, each about its cursor value.
    void zoomX(bool in);
    void shiftX(int repeats, bool right);
    void zoomY(bool in);
    void drawSingle(Canvas& canvas);
    void drawTrend(Canvas& canvas);
    void computeDeviations(const double* re, const double* im, int n);
    void fillTable();

    std::wstring amplitudeTitle_;
    bool isOrders_ = false;
    bool ordersShown_ = false;
    bool tableDirty_ = true;
    std::vector<double> deviations_;
    double deviationMin_ = 0.0;
    double deviationMax_ = 0.0;
    CursorPair values_[ValueCount] {};
    std::vector<std::vector<std::wstring>> table_;
};
