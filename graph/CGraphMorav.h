#pragma once

// The graph of the fault-source expert: the velocity and acceleration levels and the ISO zone in a
// top row, the four fault sources with their pictures and level meters in the corners, and the pie
// of their shares between them.

#include <QRect>

#include <array>
#include <memory>

#include "graph/CGraph.h"
#include "graph/model/SignalWindow.h"

class MoravReadout;

class CGraphMorav : public CGraph {
public:
    CGraphMorav();
    ~CGraphMorav() override;

    bool canShowProperties() const override { return false; }
    const std::array<QRect, 4>& legends() const { return legends_; }

protected:
    void setup() override;
    void recompute() override;
    void layout(int left, int right, int top, int bottom, int titleHeight) override;
    void draw(Canvas& canvas) override;
    void drawBuffer(QPainter& painter) override;

private:
    // The displays, the pie and the pictures; kept out of this header, whose users include the
    // platform headers of the toolkit.
    struct Parts;

    void loadPictures();

    std::unique_ptr<Parts> parts_;
    std::unique_ptr<MoravReadout> readout_;
    uint32_t pictureColour_ = 0;
    std::array<QRect, 4> legends_;
    SignalWindowStatic textPlot;
    QRect pieRect_;
};
