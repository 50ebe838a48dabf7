#pragma once

// The graph of an ultrasound measurement: level in dB and shock factor as text, or their trends
// in two plots, the level against the reference.

#include <string>

#include "graph/CGraphStatic.h"

class CGraphStaticUltrasound : public CGraphStatic {
public:
    CGraphStaticUltrasound();

    bool canShowProperties() const override { return runUpMode_ || historyMode_; }
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    const SignalWindowDynamic* staticPlot() const override { return timeAxisSet_ ? &plotA : nullptr; }

    virtual std::wstring valueText() const;

protected:
    void setup() override;
    void initAxes() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return plotA.plotWidth(); }
    void zoomInY() override;
    void zoomOutY() override;
    void shiftUp(int) override;
    void shiftDown(int) override;

    SignalWindowProporcional plotA; // level
    SignalWindowProporcional plotB; // shock factor

private:
    void drawChart(Canvas& canvas);

    double exactLevel_ = DBL_MAX;
    double nearestLevel_ = DBL_MAX;
    double exactShock_ = DBL_MAX;
    double nearestShock_ = DBL_MAX;
    bool hasReference_ = false;
    double referenceLevel_ = 0.0;
    std::wstring referenceCaption_;
};
