#pragma once

// The graph of an on-off input: its state as a large "1" or "0".

#include "graph/CGraph.h"
#include "graph/model/SignalWindow.h"

class CGraphBinary : public CGraph {
public:
    CGraphBinary();

    bool canShowProperties() const override { return false; }
    const std::wstring& stateText() const { return stateText_; }
    void updateStateText();

protected:
    void setup() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;

    SignalWindowStatic valuePlot;

private:
    std::wstring unitText_;
    std::wstring stateText_;
};
