/*
 * Renders a skin picture once into an opaque image of the button's size; a failed build leaves
 * that image empty, as the old one goes first.
 */
#include "ui/pictures/ButtonBitmap.h"

#include <QPainter>

#include "core/skin/SkinResources.h"
#include "ui/pictures/Picture.h"
#include "ui/resources/QtDrawing.h"

bool ButtonBitmap::build(const k6200::PictureFile& file, int width, int height, uint32_t background, bool mirrored)
{
    release();
    Picture picture;
    if (width <= 0 || height <= 0 || !picture.load(file)) {
        return false;
    }
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(toQColor(background));
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (mirrored) {
        // The flip sends x to -x, so the origin first moves to the right edge: at width 40, x = 10
        // lands on 30.
        painter.translate(width, 0);
        painter.scale(-1, 1);
    }
    picture.draw(painter, QRect(0, 0, width, height), k6200::SkinResources::instance().transparentColour);
    return true;
}
