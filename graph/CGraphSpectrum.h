#pragma once

// The graph of a spectrum result in one of three views (the node's setting): the amplitude of each
// line over frequency with a single, harmonic, sideband or delta cursor, bearing fault markers and
// a table of the highest peaks or of the synchronous energy; the phase of each line; or the time
// signal the spectrum was computed from, with the analysis window and a cursor of its own. The
// time view keeps its window in the buffer's second view state, so both views keep their zoom.

#include <cstdint>
#include <string>

#include "graph/CGraphDynamic.h"
#include "graph/model/PlotTable.h"
#include "graph/model/SignalWindowDynamic.h"
#include "signal/detect/EnergySplit.h"

namespace k6200 {
class DataBufferSpec;
class ReferenceSpectrum;
} // namespace k6200

class CGraphSpectrum : public CGraphDynamic {
public:
    CGraphSpectrum();

    bool canMoveSecondCursorLeft() const override;
    bool canMoveSecondCursorRight() const override;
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
    bool canShowStatistics() const override { return true; }

    // The plain look of a spectrum beside a list: no header line, read-out, axes or tables.
    void setBareDisplay();
    bool isTimeView() const;
    bool isPhaseView() const;
    const std::wstring& readout() const { return readout_; }
    const ViewWindow& timeView() const { return timeView_; }
    // The peak table as last filled: row 0 the titles, rows 1 to 5 frequency and amplitude.
    const PlotTable& peakTable() const { return peakTable_; }
    const PlotTable& synchTable() const { return synchTable_; }

protected:
    void setup() override;
    void initAxes() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    int mainPlotWidth() const override { return amplitudePlot.plotWidth(); }
    int lastUsableIndex() const override;
    void cursorLeft(int repeats) override;
    void cursorRight(int repeats) override;
    void moveSecondCursorLeft(int repeats) override;
    void moveSecondCursorRight(int repeats) override;
    void zoomInX() override;
    void zoomOutX() override;
    void zoomInY() override;
    void zoomOutY() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void setXAxisFromWindow() override;
    const GraphAxis* propertiesAxis() const override { return &amplitudePlot.xAxis; }
    std::wstring xUnitText() const override { return frequencyUnit_; }
    ViewWindow* secondView() override { return spec() ? &timeView_ : nullptr; }
    const GraphAxis* secondViewAxis() const override { return &timePlot.xAxis; }
    std::wstring secondViewUnitText() const override { return timeUnitText_; }
    void applySecondViewCursor() override;
    bool showsWindowMarkers() const override { return isTimeView(); }
    const ViewWindow* windowView() const override { return spec() ? &timeView_ : nullptr; }
    int windowPlotWidth() const override { return timePlot.plotWidth(); }

    SignalWindowDynamic amplitudePlot;
    SignalWindowDynamic phasePlot;
    SignalWindowDynamic timePlot;

private:
    k6200::DataBufferSpec* spec() const;
    const k6200::ReferenceSpectrum* reference() const;
    // The speed of the result in Hz: the buffer's own when it keeps one.
    int timeCount() const;
    bool usableSecondCursor() const;
    SignalWindowDynamic& yPlot() { return isTimeView() ? timePlot : amplitudePlot; }
    const SignalWindowDynamic& yPlot() const { return isTimeView() ? timePlot : amplitudePlot; }
    void setTimeAxisFromWindow();
    void computeTotalRms();
    void fillPeakTable();
    void fillSynchTable();

    void drawAmplitudeView(Canvas& canvas);
    void drawPhaseView(Canvas& canvas);
    void drawTimeView(Canvas& canvas);
    // The transient or exponential window over the time signal.
    void drawAnalysisWindow(Canvas& canvas, int count);
    void drawNoData(Canvas& canvas, const SignalWindowDynamic& plot, const std::wstring& unitText);
    void drawAxes(Canvas& canvas, SignalWindowDynamic& plot, bool grid);
    // The cursor of the amplitude and phase views and their read-out.
    void drawSpectrumCursor(Canvas& canvas, const SignalWindowDynamic& plot, const double* values, bool phase);
    void drawBearingMarkers(Canvas& canvas);
    void drawTables(Canvas& canvas);
    void drawTexts(Canvas& canvas, const SignalWindowDynamic& plot, const std::wstring& yTitle, const std::wstring& xTitle);

    k6200::ViewState unboundTime_;
    ViewWindow timeView_;
    EnergySplit synchEnergy_;
    double totalRms_ = -1.0;
    double timeRms_ = -1.0;
    double timePeak_ = -1.0;
    std::wstring timeUnitText_;
    std::wstring frequencyUnit_;
    std::wstring unitLabel_;
    // The unit after the amplitudes in the read-out: the plain unit, or dB.
    std::wstring readoutUnit_;
    std::wstring readout_;
    // The spectrum cursor's read-out and what it was made from.
    struct ReadoutKey {
        bool phase = false;
        uint32_t kind = 0;
        double frequency = 0.0;
        double speed = 0.0;
        double value = 0.0;
        double factor = 0.0;
        double totalRms = 0.0;
        double delta = 0.0;
        bool operator==(const ReadoutKey&) const = default;
    };
    ReadoutKey cursorReadoutKey_;
    std::wstring cursorReadout_;
    // The read-out's line, measured again only when its text, the Y unit or the layout changed, so
    // that a repaint of the same result measures no text.
    int readoutLine(const SignalWindowDynamic& plot, std::wstring_view yUnit);
    std::wstring placedReadout_;
    std::wstring placedUnit_;
    PixelRect placedText_;
    PixelRect placedPlot_;
    int placedLine_ = 0;
    PlotTable peakTable_;
    PlotTable synchTable_;
    bool axes_ = true;
};
