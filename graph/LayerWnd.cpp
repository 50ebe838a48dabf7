/*
 * Keeps a stack of window-sized images, lets one at a time be drawn through a canvas, and paints
 * the last one to the screen.
 */
#include "graph/LayerWnd.h"

#include <QPaintEvent>
#include <QResizeEvent>

LayerWnd::LayerWnd(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

LayerWnd::~LayerWnd()
{
    endLayer();
}

void LayerWnd::setLayerCount(int count)
{
    endLayer();
    layers_.assign(static_cast<size_t>(std::max(count, 0)), QImage());
}

Canvas& LayerWnd::beginLayer(int n)
{
    endLayer();
    QImage& target = layers_[static_cast<size_t>(n)];
    if (n >= 1) {
        // The copy is taken now, so later changes to the lower layer do not show here until this
        // layer is begun again.
        target = layers_[static_cast<size_t>(n) - 1].copy();
    }
    painter_ = std::make_unique<QPainter>(&target);
    canvas_ = std::make_unique<QtGraphCanvas>(*painter_, measure_, false);
    return *canvas_;
}

void LayerWnd::endLayer()
{
    // The canvas draws through the painter, so it has to go first.
    canvas_.reset();
    painter_.reset();
}

void LayerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (size.width() < 1 || size.height() < 1) {
        return;
    }
    // An open painter must end before the image it draws on is replaced.
    endLayer();
    measure_.followScale();
    for (QImage& layer : layers_) {
        layer = QImage(size, QImage::Format_RGB32);
        layer.fill(Qt::black);
    }
    onResize();
}

void LayerWnd::paintEvent(QPaintEvent*)
{
    if (layers_.empty() || layers_.back().isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, layers_.back());
}
