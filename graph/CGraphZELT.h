#pragma once

// The graph of a Zelt result (low-speed bearings): per sample the band from the minimum to the
// maximum of the signal, with the tacho pulses, in a symmetric Y range.

#include "graph/CGraphSignalPlot.h"

class CGraphZELT : public CGraphSignalPlot {
public:
    CGraphZELT();

protected:
    void initAxes() override;
    void recompute() override;
    void draw(Canvas& canvas) override;
};
