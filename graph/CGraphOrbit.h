#pragma once

// The graph of an orbit measurement: the shaft's path (view 0) with the key-phasor marks, the
// probe directions and the direction of rotation; or the two probe signals A and B (view 1), or
// the shaft coordinates X and Y (view 2), over time in two plots.

#include <cfloat>
#include <string>

#include "core/util/ProbePair.h"
#include "graph/CGraphDynamicTimeOrbit.h"
#include "graph/model/AngleLabel.h"
#include "graph/model/SignalWindow2D.h"

namespace k6200 {
class DataBufferOrbit;
}

class CGraphOrbit : public CGraphDynamicTimeOrbit {
public:
    enum View { OrbitView = 0, SignalsAB = 1, SignalsXY = 2 };

    CGraphOrbit();

    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    bool hasSecondCursor() const override { return dataBuffer() && orbitView() != OrbitView; }
    View orbitView() const;
    const std::wstring& bottomReadout() const { return bottomReadout_; }

protected:
    int mainPlotWidth() const override { return signalTop.plotWidth(); }
    void zoomInX() override;
    void zoomOutX() override;
    void zoomInY() override;
    void zoomOutY() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void setXAxisFromWindow() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void recompute() override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;

    SignalWindowProporcional signalTop;
    SignalWindowProporcional signalBottom;
    SignalWindowProporcional orbitPlot;
    AngleLabel probeLabelA;
    AngleLabel probeLabelB;

private:
    k6200::DataBufferOrbit& orbit() const;
    // The values the cursor steps on: the first or the second curve of the view.
    const double* cursorCurve(int which) const;
    double valueAtCursor(const double* values) const;
    void setProbeAngles();
    void drawSignal(Canvas& canvas, SignalWindowProporcional& plot, const double* values, double offset, double& rms,
        double& peak, const DrawPen& pen, const wchar_t* name, std::wstring& readout);
    void drawOrbit(Canvas& canvas);

    ProbePair probes_;
    double gapA_ = 0.0;
    double gapB_ = 0.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    // RMS and 0-peak of the first and second curve of each signal view, computed on first use.
    double totals_[2][2][2]
        = { { { -DBL_MAX, -DBL_MAX }, { -DBL_MAX, -DBL_MAX } }, { { -DBL_MAX, -DBL_MAX }, { -DBL_MAX, -DBL_MAX } } };
    std::wstring unitText_;
    std::wstring bottomReadout_;
};
