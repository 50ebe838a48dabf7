/*
 * Holds the state of a graph that switches between two views of one result. The orbit points and
 * their cursor are kept apart from the order range and cursor of the base class, because an orbit
 * point is not an order. Overridden steps fill this state, and the const queries report from it
 * which commands are possible.
 */
#pragma once

// The graph of a filtered-orbit result: the shaft orbit rebuilt from the measured orders of two
// probes (view 0), or the order amplitudes and phases of both probes as bars (view 1).

#include <string>
#include <vector>

#include "core/util/ProbePair.h"
#include "graph/CGraphStatic.h"
#include "graph/model/AngleLabel.h"

namespace k6200 {
class DataBufferOrders;
}

class CGraphStaticFOrbit : public CGraphStatic {
public:
    CGraphStaticFOrbit();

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
    // Null because neither view has a time axis to offer.
    const SignalWindowDynamic* staticPlot() const override { return nullptr; }

    bool ordersView() const;
    int orbitPointCount() const { return static_cast<int>(orbitX_.size()); }
    int orbitCursor() const { return orbitCursor_; }

protected:
    int firstUsableIndex() const override { return first_; }
    int lastUsableIndex() const override { return last_; }
    int mainPlotWidth() const override { return orbitPlot.plotWidth(); }
    void cursorLeft(int repeats) override;
    void cursorRight(int repeats) override;
    void zoomInX() override;
    void zoomOutX() override;
    void shiftLeft(int repeats) override;
    void shiftRight(int repeats) override;
    void zoomInY() override;
    void zoomOutY() override;
    void shiftUp(int repeats) override;
    void shiftDown(int repeats) override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void recompute() override;
    void setup() override;
    void initAxes() override;
    void draw(Canvas& canvas) override;

    // Index 0 is the first probe and index 1 the second, here and in phasePlots.
    SignalWindowProporcional amplitudePlots[2];
    SignalWindowProporcional phasePlots[2];
    SignalWindowProporcional orbitPlot;
    AngleLabel angleLabelA;
    AngleLabel angleLabelB;

private:
    // Null if the bound buffer does not hold orders; drawOrders relies on draw having tested this.
    const k6200::DataBufferOrders* orders() const;
    void drawOrbit(Canvas& canvas);
    void drawOrders(Canvas& canvas);

    std::wstring amplitudeTitle_;
    ProbePair probes_;
    // Filled together by recompute, so both have the same length and one index serves both.
    std::vector<double> orbitX_;
    std::vector<double> orbitY_;
    // Half the width of the symmetric data range that both orbit axes share.
    double orbitMax_ = 0.0;
    int orbitCursor_ = 0;
    // Coordinates of the point at orbitCursor_ as of the last drawOrbit, not updated by cursor
    // moves in between.
    double cursorX_ = 0.0;
    double cursorY_ = 0.0;
};
