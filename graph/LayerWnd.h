#pragma once

// A child window that draws into a stack of off-screen layers and shows the top one. A layer is
// begun as a copy of the one below and drawn over: the record preview keeps its trace in layer 0
// and redraws only its cursor in layer 1, and a cascade draws its moving slice there, so the
// slice needs no exclusive-or drawing to be taken away again.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

#include "graph/QtGraphCanvas.h"

class LayerWnd : public QWidget {
public:
    explicit LayerWnd(QWidget* parent = nullptr);
    ~LayerWnd() override;

    // The layer images are made on the next resize.
    void setLayerCount(int count);
    // Layer n begins as a copy of layer n - 1 (layer 0 keeps what it had); drawing goes to the
    // canvas until endLayer.
    Canvas& beginLayer(int n);
    void endLayer();
    const QImage& layer(int n) const { return layers_[static_cast<size_t>(n)]; }
    const QtTextMeasure& measure() const { return measure_; }

protected:
    // After every size change with a width and height of at least 1, once the layers exist: lay out
    // and draw every layer again.
    virtual void onResize() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QImage> layers_;
    QtTextMeasure measure_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtGraphCanvas> canvas_;
};
