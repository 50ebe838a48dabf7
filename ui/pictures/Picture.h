#pragma once

#include <cstdint>

#include "core/paths/PictureFile.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/pictures/EmfImage.h"

// A picture of the skin: a bitmap or a vector drawing, whichever the lookup found.
class Picture {
public:
    // Drops what it held; an empty path loads nothing. A failure is logged.
    bool load(const k6200::PictureFile& file);
    void clear();
    bool isEmpty() const;

    // A bitmap is stretched into the rectangle with the transparent colour left out; a drawing is
    // played into it.
    void draw(QPainter& painter, const QRect& rect, uint32_t transparent) const;

private:
    BitmapImage bitmap_;
    EmfImage drawing_;
};
