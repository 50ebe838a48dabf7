#pragma once

#include <QImage>

#include <cstdint>

#include "core/paths/PictureFile.h"

// A skin picture rendered once at a button's size over the button's background, so that painting
// the button only copies it.
class ButtonBitmap {
public:
    // Drops an earlier picture; when the picture loads, renders it over the background colour
    // (mirrored left to right when asked), with the skin's transparent colour left out.
    bool build(const k6200::PictureFile& file, int width, int height, uint32_t background, bool mirrored);
    void release() { image_ = QImage(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};
