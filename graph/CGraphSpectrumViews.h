#pragma once

// The spectrum graph of the trend view: besides the amplitude and phase views, the stored spectra
// of the trend's time range as a cascade (view 1) or a spectrograph (view 2), placed on a third
// axis by time, speed or result number. The third axis has a view range of its own.

#include <vector>

#include "graph/CGraphSpectrum.h"
#include "graph/model/CascadeSet.h"
#include "graph/model/SignalWindow3D.h"
#include "graph/model/SignalWindowFlat.h"
#include "graph/model/TrendWindow.h"

class CGraphSpectrumViews : public CGraphSpectrum {
public:
    CGraphSpectrumViews();

    bool canChangeViewRange() const override;
    bool canZoomInY() const override;
    bool canZoomOutY() const override;
    bool canShiftUp() const override;
    bool canShiftDown() const override;
    bool canZoomInViewRange() const override;
    bool canZoomOutViewRange() const override;
    bool canShiftViewRangeBack() const override;
    bool canShiftViewRangeForward() const override;

    // The trend display's view, the node's spectrumView: 0 amplitude, 1 cascade, 2 spectrograph,
    // 3 phase. The live graph's view is trendSpectrumView, kept in step for amplitude and phase.
    int cascadeView() const;
    // The collection is made again on the next draw.
    void resetViews() override;
    size_t entryCount() const { return entries_.size(); }
    const ValueRange& thirdAxisView() const { return view_; }

protected:
    void zoomInY() override;
    void zoomOutY() override;
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void zoomInViewRange() override;
    void zoomOutViewRange() override;
    void shiftViewRangeBack() override;
    void shiftViewRangeForward() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;

    SignalWindow3DProporcional cascadePlot;
    SignalWindowFlat spectrographPlot;

private:
    CascadeAxis zMode() const;
    double currentZ() const;
    double secondsOf(int64_t ticks) const;
    // Reads the picked stored spectra of the range; false (and no entries) when they cannot be held.
    void collect();
    void drawCascade(Canvas& canvas);
    void drawSpectrograph(Canvas& canvas);
    void drawNoEntries(Canvas& canvas);
    void setViewFromTimeRange();

    bool cascadeAvailable_ = false;
    TrendWindow range_;
    TrendWindow collectedRange_;
    bool collected_ = false;
    bool ranged_ = false;
    CascadeAxis rangedMode_ = CascadeAxis::Time;
    ValueRange view_ { 0.0, 0.0 };
    ValueRange full_ { 0.0, 0.0 };
    double maxAmplitude_ = -DBL_MAX;
    std::vector<CascadeEntry> entries_;
    std::vector<double> z_;
    std::vector<double> cursorValues_;
    std::vector<std::vector<double>> rows_;
};
