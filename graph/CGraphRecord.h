#pragma once

// The graph of a record measurement: the elapsed recording time against the set record length,
// and a note while the record waits for its trigger.

#include "graph/CGraph.h"
#include "graph/model/SignalWindow.h"

class CGraphRecord : public CGraph {
public:
    CGraphRecord();

    const std::wstring& lengthText() const { return lengthText_; }
    // The elapsed time, with " / " and the record length when one is set.
    std::wstring progressText() const;

protected:
    void setup() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;

    SignalWindowStatic valuePlot;

private:
    std::wstring lengthText_;
};
