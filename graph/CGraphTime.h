#pragma once

// The graph of a time waveform: the samples over time with the tacho pulses, the trigger and a
// cursor with the waveform's total RMS and 0-peak; or the revolution view, in which the signal runs
// once round a circle per tacho pulse.

#include <cfloat>
#include <vector>

#include "graph/CGraphDynamicTimeOrbit.h"
#include "graph/model/SignalWindow2D.h"
#include "graph/model/SignalWindowCircular.h"

class CGraphTime : public CGraphDynamicTimeOrbit {
public:
    CGraphTime();

    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    bool hasSecondCursor() const override { return true; }
    bool revolutionView() const;
    double totalRms() const { return totalRms_; }
    double totalPeak() const { return totalPeak_; }
    void resetAmplitudeExtent() { linePlot.yAxis.resetDataExtent(); }
    // A fixed amplitude range in place of the data's.
    void setAmplitudeRange(double low, double high);
    const GraphAxis& amplitudeAxis() const { return linePlot.yAxis; }

protected:
    void setup() override;
    void initAxes() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return linePlot.plotWidth(); }
    void zoomInY() override;
    void zoomOutY() override;
    void shiftUp(int) override;
    void shiftDown(int) override;
    void setXAxisFromWindow() override;
    // The axes, the grid and the curve of the line view; the plot's clip stays selected.
    void drawCurveOnAxes(Canvas& canvas, const double* values);
    // The units of the line view's axes.
    void drawAxisUnits(Canvas& canvas) const;

    SignalWindowProporcional linePlot;
    SignalWindowCircular revolutionPlot;

private:
    void drawLineView(Canvas& canvas, const double* values);
    void drawRevolutionView(Canvas& canvas, const double* values);
    void drawReadoutAndStatus(Canvas& canvas, const SignalWindowDynamic& plot, std::wstring_view yUnit);

    std::vector<double> angles_;
    double totalRms_ = -DBL_MAX;
    double totalPeak_ = -DBL_MAX;
    bool recomputed_ = true;
    std::wstring unitText_;
};
