#pragma once

// The base of the time waveform and orbit graphs: the second cursor of time signals (periodic
// lines or a delta range, by the node's cursor type) and the time axis of a plot.

#include <initializer_list>

#include "graph/CGraphDynamic.h"
#include "graph/model/TimeReadout.h"

class CGraphDynamicTimeOrbit : public CGraphDynamic {
public:
    bool canMoveSecondCursorLeft() const override;
    bool canMoveSecondCursorRight() const override;
    virtual bool hasSecondCursor() const { return false; }
    const std::wstring& readout() const { return readout_; }

protected:
    int lastUsableIndex() const override;
    void moveSecondCursorLeft(int repeats) override;
    void moveSecondCursorRight(int repeats) override;

    TimeCursorType cursorType() const;
    // Milliseconds up to 5 s of result, else seconds, on the plot's X axis.
    void setTimeAxisUnit(SignalWindowDynamic& plot);
    // The X axis counts from the trigger; a new trigger index brings the cursor to it.
    void placeTrigger(std::initializer_list<SignalWindowDynamic*> plots);
    // The window's user range on the plot's X axis, the top rounded up for trigger numbers while
    // the whole record shows.
    void setTimeWindow(SignalWindowDynamic& plot);
    // Draws the cursor marks of a time curve and gives its read-out.
    std::wstring writeTimeReadout(Canvas& canvas, const SignalWindowDynamic& plot, const double* values,
        double totalRms, double totalPeak, std::wstring_view name, std::wstring_view yUnit);

    std::wstring xUnitText_;
    std::wstring readout_;
};
