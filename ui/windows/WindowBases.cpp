/*
 * Provides the common painting and layout for owner-drawn child windows. The two picture classes
 * hold an image that is replaced on resize and copied to the screen in paintEvent(), so drawing
 * and showing are separate steps. The framed window keeps no image: it fills itself with the frame
 * colour and fits its child inside.
 */
#include "ui/windows/WindowBases.h"

#include <QPainter>

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

void createChildWindow(QWidget* window, QWidget* parent, const QRect& rect)
{
    window->setParent(parent);
    window->setGeometry(rect);
    // Needed because setParent() hides a widget, even one that was visible before.
    window->show();
}

CWndDoubleBuffer::CWndDoubleBuffer(QWidget* parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background, which is fine as the buffer covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWndDoubleBuffer::redraw()
{
    // The buffer is null until the first resize to a usable size.
    if (!buffer_.isNull()) {
        QPainter painter(&buffer_);
        drawBuffer(painter);
    }
    update();
}

void CWndDoubleBuffer::blit()
{
    if (isVisible()) {
        repaint();
    }
}

void CWndDoubleBuffer::redrawInto(QPaintEngine& engine)
{
    if (buffer_.isNull()) {
        return;
    }
    buffer_.setRecording(&engine);
    // Only what onResize() paints reaches the engine, as drawBuffer() is not called here. The
    // recording must be cleared before the second call, and onResize() must tolerate repeated
    // calls with an unchanged size.
    onResize(width(), height());
    buffer_.setRecording(nullptr);
    onResize(width(), height());
}

void CWndDoubleBuffer::drawBuffer(QPainter&)
{
}

void CWndDoubleBuffer::resizeEvent(QResizeEvent*)
{
    const QSize size = this->size();
    if (size.width() < 1 || size.height() < 1) {
        buffer_ = QImage();
        return;
    }
    buffer_ = QImage(size, QImage::Format_RGB32);
    buffer_.fill(toQColor(GuiResources::instance().scheme()[ColourScheme::Background]));
    onResize(size.width(), size.height());
}

void CWndDoubleBuffer::paintEvent(QPaintEvent*)
{
    if (!buffer_.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, buffer_);
    }
}

CWndBitmap::CWndBitmap(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWndBitmap::resizeEvent(QResizeEvent*)
{
    // Unlike the double buffer, an empty size keeps the old picture.
    if (width() < 1 || height() < 1) {
        return;
    }
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(toQColor(GuiResources::instance().colour(FixedColour::Window)));
}

void CWndBitmap::paintEvent(QPaintEvent*)
{
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }
}

CWndFramed::CWndFramed(QWidget* parent, const QRect& rect)
    : QWidget(parent)
{
    createChildWindow(this, parent, rect);
}

void CWndFramed::setFrameColor(uint32_t colour)
{
    frameColour_ = colour;
    update();
}

void CWndFramed::setFrameWidth(int width)
{
    frameWidth_ = width;
    update();
}

QRect CWndFramed::innerRect() const
{
    // A 200 x 100 window with frame width 3 leaves 194 x 94 at 3, 3.
    return rect().adjusted(frameWidth_, frameWidth_, -frameWidth_, -frameWidth_);
}

void CWndFramed::resizeEvent(QResizeEvent*)
{
    // Only the first direct child is fitted; before one exists nothing happens.
    if (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->setGeometry(innerRect());
    }
}

void CWndFramed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(frameColour_));
}
