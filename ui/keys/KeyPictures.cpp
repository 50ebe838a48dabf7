/*
 * Renders the skin's key pictures at key size and keeps them in two static arrays that the buttons
 * draw from. create() reads the layout and the skin, so both have to be ready, and it must run
 * again to get images at the sizes of a new layout. CMyButton::paintEvent() takes the column's
 * background when the picture is null or the key is disabled.
 */
#include "ui/keys/KeyPictures.h"

#include <array>

#include "core/skin/SkinResources.h"
#include "ui/pictures/ButtonBitmap.h"
#include "ui/resources/GuiResources.h"

using namespace softkeys;

namespace {

std::array<QImage, 10> pictures;
std::array<QImage, 3> backgrounds;

QImage render(k6200::SkinPicture which, const PixelRect& keyRect, bool mirrored)
{
    const k6200::SkinResources& skin = k6200::SkinResources::instance();
    ButtonBitmap bitmap;
    bitmap.build(skin.picture(which), keyRect.width(), keyRect.height(), skin.mainScreenColour, mirrored);
    return bitmap.image();
}

} // namespace

namespace keypictures {

void create()
{
    destroy();
    const ScreenLayout& layout = GuiResources::instance().layout();
    // One key stands for its whole column; CMyButton::paintEvent() scales the image to the button
    // it draws.
    const PixelRect& left = layout.keys[F10Key];
    const PixelRect& right = layout.keys[UpKey];
    const PixelRect& bottom = layout.keys[F5Key];
    backgrounds[static_cast<size_t>(Column::Left)] = render(k6200::PictureKeyEmptyL, left, false);
    backgrounds[static_cast<size_t>(Column::Right)] = render(k6200::PictureKeyEmptyR, right, false);
    backgrounds[static_cast<size_t>(Column::Bottom)] = render(k6200::PictureKeyEmptyB, bottom, false);
    // Stop is rendered at two sizes: plain at the left key's, mirrored at the right key's.
    auto set = [](KeyPictureId id, QImage image) { pictures[static_cast<size_t>(id)] = std::move(image); };
    set(KeyPictureId::Up, render(k6200::PictureKeyUp, right, false));
    set(KeyPictureId::Down, render(k6200::PictureKeyDown, right, false));
    set(KeyPictureId::Left, render(k6200::PictureKeyLeft, right, false));
    set(KeyPictureId::Right, render(k6200::PictureKeyRight, right, false));
    set(KeyPictureId::Start, render(k6200::PictureKeyStart, right, false));
    set(KeyPictureId::Stop, render(k6200::PictureKeyStop, left, false));
    set(KeyPictureId::MirroredUp, render(k6200::PictureKeyUp, right, true));
    set(KeyPictureId::MirroredDown, render(k6200::PictureKeyDown, right, true));
    set(KeyPictureId::MirroredStop, render(k6200::PictureKeyStop, right, true));
}

// With null images CMyButton::paintEvent() fills the key with the main screen colour.
void destroy()
{
    pictures.fill(QImage());
    backgrounds.fill(QImage());
}

const QImage& picture(KeyPictureId id)
{
    return pictures[static_cast<size_t>(id)];
}

const QImage& background(Column column)
{
    return backgrounds[static_cast<size_t>(column)];
}

} // namespace keypictures
