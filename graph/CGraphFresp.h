#pragma once

// The graph of a frequency response between an input channel A and an output channel B: magnitude
// and phase (view 0), real and imaginary parts (1), the Nyquist curve (2), magnitude (3), phase
// (4) or coherence (5) alone, the two time signals with their analysis windows (6) or the two
// auto-spectra (7). The time signals have a window and cursor of their own.

#include <string>

#include "graph/CGraphDynamic.h"
#include "graph/model/SignalWindow2D.h"
#include "graph/model/ViewWindow.h"

namespace k6200 {
class DataBufferFresp;
}

class CGraphFresp : public CGraphDynamic {
public:
    enum View { MagnitudePhase, RealImaginary, Nyquist, Magnitude, Phase, Coherence, TimeSignals, AutoSpectra };

    CGraphFresp();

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

    int frespView() const;
    const std::wstring& readout() const { return readout_; }
    const std::wstring& magnitudeUnit() const { return magnitudeUnit_; }
    ViewWindow& timeWindow() { return timeView_; }

protected:
    int mainPlotWidth() const override { return magnitudeFullPlot.plotWidth(); }
    void cursorLeft(int repeats) override;
    void cursorRight(int repeats) override;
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

    SignalWindowProporcional magnitudePlot, phasePlot, realPlot, imagPlot;
    SignalWindowProporcional magnitudeFullPlot, phaseFullPlot, coherenceFullPlot;
    SignalWindowProporcional coherenceOverlayTop, coherenceOverlayBottom, coherenceOverlayFull;
    SignalWindowProporcional inputTimePlot, outputTimePlot, spectrumAPlot, spectrumBPlot;
    SignalWindowProporcional nyquistPlot;

private:
    k6200::DataBufferFresp& fresp() const;
    int timeSampleCount() const;
    // The time plots' X ranges follow the time window.
    void followTimeWindow();
    void applyTimeCursor();
    double valueAt(const double* values) const;
    void drawCoherenceOverlay(Canvas& canvas, SignalWindowDynamic& overlay) const;
    void drawFrequencyCurve(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour,
        std::wstring_view yUnit, SignalWindowDynamic* overlay, bool asLines);
    void drawTimeSignal(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour,
        std::wstring_view unit, bool input);
    void drawReadout(Canvas& canvas, const SignalWindow& plot, const std::wstring& text);
    std::wstring frequencyReadout(std::wstring_view name, const std::wstring& value, bool withCoherence) const;

    k6200::ViewState unboundTime_;
    ViewWindow timeView_;
    std::wstring timeUnit_ = L"s";
    std::wstring unitA_, unitB_, spectrumUnitA_, spectrumUnitB_, magnitudeUnit_;
    uint32_t colourA_ = 0;
    uint32_t colourB_ = 0;
    std::wstring readout_;
};
