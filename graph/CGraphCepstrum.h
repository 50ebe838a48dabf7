#pragma once

// The graph of a cepstrum: the amplitude over quefrency with single, periodic or delta cursors.

#include "graph/CGraphSignalPlot.h"

class CGraphCepstrum : public CGraphSignalPlot {
protected:
    void initAxes() override;
    void recompute() override;
    void draw(Canvas& canvas) override;
};
