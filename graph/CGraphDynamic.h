#pragma once

// The base of the graphs that show the latest (or a browsed) result of a signal measurement as
// curves over an index axis: the point count comes from the current result, and the X window
// moves within it.

#include "graph/CGraph.h"

class CGraphDynamic : public CGraph {
public:
    bool canMoveCursorRight() const override;
    bool canMoveCursorLeft() const override;
    bool canZoomInX() const override;
    bool canZoomOutX() const override;
    bool canShiftLeft() const override;
    bool canShiftRight() const override;

protected:
    void setup() override;
};
