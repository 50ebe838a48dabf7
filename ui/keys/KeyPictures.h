#pragma once

#include <QImage>

#include "ui/model/SoftKeyBar.h"

// The shared key pictures, rendered once at start from the skin's key pictures at the sizes of
// the keys: the plain backgrounds of the three columns, the arrows, start and stop, and mirrored
// forms. A picture the skin does not have stays empty.
namespace keypictures {

void create();
void destroy();

// Empty for KeyPictureId::None and for pictures that could not be rendered.
const QImage& picture(KeyPictureId id);
const QImage& background(softkeys::Column column);

} // namespace keypictures
