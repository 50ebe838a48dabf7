#pragma once

// An empty double-buffered surface its owner draws on between beginDraw and endDraw: the value
// panels of the self-test pages.

#include <QPainter>

#include <optional>

#include "ui/windows/WindowBases.h"

class CGraphPlain : public CWndDoubleBuffer {
public:
    explicit CGraphPlain(QWidget* parent = nullptr);

    // The buffer cleared to the background (and framed); the painter stays valid until endDraw.
    QPainter& beginDraw();
    // The client rectangle, 3 pixels in on every side when framed.
    QRect innerRect() const;
    // The buffer goes to the screen with the next paint.
    void endDraw();

    bool framed = true;

protected:
    // The surface keeps no layout; the owner draws again.
    void onResize(int, int) override { }

private:
    std::optional<QPainter> painter_;
};
