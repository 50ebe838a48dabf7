#pragma once

// The graph of a single-value measurement (overall, speed, dc, Smax, sound levels, temperature):
// the value as big text with its ISO 10816 zone and reference, or its trend with the reference
// level and, in the trend view, a statistics table.

#include <string>
#include <vector>

#include "graph/CGraphStatic.h"

class CGraphStaticWideband : public CGraphStatic {
public:
    CGraphStaticWideband();

    bool canShowProperties() const override;
    bool canShowStatistics() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    const SignalWindowDynamic* staticPlot() const override { return timeAxisSet_ ? &trendPlot : nullptr; }

    virtual std::wstring valueText() const;
    const std::wstring& isoLine1() const { return iso1_; }
    const std::wstring& isoLine2() const { return iso2_; }
    const std::vector<std::vector<std::wstring>>& statisticsTable() const { return statistics_; }

protected:
    void setup() override;
    void initAxes() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return trendPlot.plotWidth(); }
    void zoomInY() override { trendPlot.yAxis.zoomInAt(nearest_); }
    void zoomOutY() override { trendPlot.yAxis.zoomOutAt(nearest_); }
    void shiftUp(int) override { trendPlot.yAxis.shiftUp(); }
    void shiftDown(int) override { trendPlot.yAxis.shiftDown(); }

    SignalWindowProporcional trendPlot;

private:
    void drawValueDisplay(Canvas& canvas);
    void drawChart(Canvas& canvas);
    void drawStatistics(Canvas& canvas);

    bool soundLevel_ = false;
    std::wstring iso1_;
    std::wstring iso2_;
    std::vector<std::vector<std::wstring>> statistics_;
    double exact_ = DBL_MAX;
    double nearest_ = DBL_MAX;
    bool hasReference_ = false;
    double referenceLevel_ = 0.0;
    std::wstring referenceCaption_;
};
