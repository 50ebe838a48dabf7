/*
 * Opens a painter on the widget's back buffer, lends it to the caller and closes it before asking
 * for a repaint, so beginDraw and endDraw have to be called as a pair.
 */
#include "graph/CGraphPlain.h"

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

CGraphPlain::CGraphPlain(QWidget* parent)
    : CWndDoubleBuffer(parent)
{
}

QPainter& CGraphPlain::beginDraw()
{
    // A painter left from an earlier beginDraw must end first, since Qt allows one active painter
    // per paint device.
    painter_.reset();
    painter_.emplace(&buffer());
    const GuiResources& gui = GuiResources::instance();
    painter_->fillRect(QRect(0, 0, bufferWidth(), bufferHeight()), toQColor(gui.scheme()[ColourScheme::Background]));
    if (framed) {
        const QBrush& frame = gui.brush(GraphBrush::Frame);
        const int w = bufferWidth();
        const int h = bufferHeight();
        painter_->fillRect(0, 0, w, 3, frame);
        painter_->fillRect(0, h - 3, w, 3, frame);
        painter_->fillRect(0, 0, 3, h, frame);
        painter_->fillRect(w - 3, 0, 3, h, frame);
    }
    return *painter_;
}

QRect CGraphPlain::innerRect() const
{
    return framed ? rect().adjusted(3, 3, -3, -3) : rect();
}

void CGraphPlain::endDraw()
{
    painter_.reset();
    update();
}
