#pragma once

// The base of the graphs of measurements that yield a value (or a few) per result: the current
// value as big text, or a trend of the values against time. In the trend view the graph keeps its
// own time window inside the stored results and shows the result at the trend position; in the
// live view it follows the live trend.

#include <cfloat>
#include <string>

#include "graph/CGraph.h"
#include "graph/model/SignalWindow2D.h"
#include "graph/model/TrendWindow.h"

class TrendBuffer;

class CGraphStatic : public CGraph {
public:
    CGraphStatic();

    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;
    bool trendShown() const { return trendShown_; }
    bool historyMode() const { return historyMode_; }
    const TrendWindow& timeWindow() const { return window_; }
    const std::wstring& readout() const { return readout_; }
    // The time plot once a draw has set its time axis, else null.
    const SignalWindowDynamic* staticPlot() const override = 0;
    void restartLiveTrend(uint32_t keep, uint32_t capacity) override;

protected:
    void setup() override;
    void initAxes() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    // Every kind calls this first.
    void draw(Canvas& canvas) override;
    void zoomInX() override;
    void zoomOutX() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;

    // The trend the chart shows: the stored results in the trend view, else the live trend.
    const TrendBuffer* trend() const;
    // The window and the points in it; false without trend points or with an empty window.
    bool computeTimeRange();
    // The exact and shown values of a trend column at the trend position.
    struct CursorPair {
        double exact = DBL_MAX;
        double shown = DBL_MAX;
    };
    CursorPair cursorValues(const double* values) const;
    double cursorSeconds() const;
    void setTimeAxis(SignalWindowDynamic& plot);
    int yRangeMode() const;
    double yRangeMax() const;
    // Axes, grid, the curve of the window's points and, in the trend view, the cursor lines; over
    // time, or over other x values (speeds) when given.
    void drawTrendPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* values, const DrawPen& pen,
        std::wstring_view yTitle, double cursorY, const double* xs = nullptr, double cursorX = DBL_MAX);
    // The same over time, for the plot of the value that the measurement's alarm limits test: with
    // the limits' band, lines and name when the measurement has them.
    void drawLimitTrendPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* values, const DrawPen& pen,
        std::wstring_view yTitle, double cursorY);
    // The path through (xs, ys) and the cursor cross.
    void drawPathPlot(Canvas& canvas, SignalWindowDynamic& plot, const double* xs, const double* ys, const DrawPen& pen,
        double cursorX, double cursorY);
    // A read-out after the value label on the plot's first text line; the graph's read-out joins
    // those of its plots with ";".
    void writeReadout(Canvas& canvas, const SignalWindow& plot, std::wstring_view text);
    // Bars of the orders of the view window (index 0 the order 1/2 at x 0.5) with axes, grid and the
    // cursor cross at the selected order.
    void drawOrderBars(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour) const;
    static double orderX(int index) { return index == 0 ? 0.5 : index; }
    std::wstring valueReadout(const GraphAxis& axis, std::wstring_view label, double value) const;
    std::wstring phaseReadout(std::wstring_view label, double value) const;
    // The speed notice or "No Data" of the value display; empty when the value can be shown.
    std::wstring valueNotice(bool& warning) const;
    void drawStatusText(Canvas& canvas, const SignalWindow& plot, int line);
    // The date and time of the window's two ends on the line under the plots, at the plot's edges.
    void drawTimeRange(Canvas& canvas, const SignalWindow& plot) const;
    // True on the first trend draw after the graph was bound to its buffer: the kinds then bring
    // the shown cursor values into their axes.
    bool firstTrendDrawSinceBound();

    std::wstring valueLabel_;
    std::wstring unitText_;
    std::wstring readout_;
    bool runUpMode_ = false;
    bool historyMode_ = false;
    bool trendShown_ = false;
    bool rangeValid_ = false;
    bool timeAxisSet_ = false;
    bool hasTrendData_ = false;
    int firstIndex_ = 0;
    int lastIndex_ = -1;
    int plotBottom_ = 0;
    double startSeconds_ = 0.0;
    double endSeconds_ = 0.0;
    TrendWindow window_;
    FILETIME liveStart_ {};
    FILETIME liveEnd_ {};

private:
    void drawTrendPlotWithLimits(Canvas& canvas, SignalWindowDynamic& plot, const double* values, const DrawPen& pen,
        std::wstring_view yTitle, double cursorY, const double* xs, double cursorX, bool withLimits);

    const k6200::DataBuffer* trendDrawnFor_ = nullptr;
};
