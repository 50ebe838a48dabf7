#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// The bases of the owner-drawn windows.

// Places a window as a shown child of the parent on a rectangle of the parent's client area.
void createChildWindow(QWidget* window, QWidget* parent, const QRect& rect);

// The picture of a double-buffered window. While a recording engine is set, painters on it paint
// into that engine and leave the picture as it was.
class DrawingBuffer : public QImage {
public:
    DrawingBuffer& operator=(const QImage& image)
    {
        QImage::operator=(image);
        return *this;
    }
    QPaintEngine* paintEngine() const override { return recording_ != nullptr ? recording_ : QImage::paintEngine(); }
    void setRecording(QPaintEngine* engine) { recording_ = engine; }

private:
    QPaintEngine* recording_ = nullptr;
};

// Keeps the whole picture of the window in a buffer of its size: a kind draws into the buffer and
// painting only copies it, so nothing flickers while it is redrawn several times a second. Every
// resize starts an empty buffer in the scheme's background and lets the kind lay itself out.
class CWndDoubleBuffer : public QWidget {
public:
    explicit CWndDoubleBuffer(QWidget* parent = nullptr);

    // drawBuffer into the buffer, then the picture goes to the screen with the next paint.
    void redraw();
    // Shows the buffer at once (for kinds that draw into it directly).
    void blit();

    QImage& buffer() { return buffer_; }
    // Draws the whole picture once into the engine instead of the buffer, then again into the
    // buffer: what the window draws, for a check of the screens.
    void redrawInto(QPaintEngine& engine);
    int bufferWidth() const { return buffer_.width(); }
    int bufferHeight() const { return buffer_.height(); }

protected:
    // Only for a size of at least 1 x 1.
    virtual void onResize(int cx, int cy) = 0;
    virtual void drawBuffer(QPainter& painter);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DrawingBuffer buffer_;
};

// A picture its owner draws into now and then; a new size starts a new, undefined picture.
class CWndBitmap : public QWidget {
public:
    explicit CWndBitmap(QWidget* parent = nullptr);
    QImage& picture() { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// A coloured frame around its one child window, which fills the rest.
class CWndFramed : public QWidget {
public:
    CWndFramed(QWidget* parent, const QRect& rect);

    void setFrameColor(uint32_t colour);
    void setFrameWidth(int width);
    QRect innerRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t frameColour_ = 0;
    int frameWidth_ = 0;
};
