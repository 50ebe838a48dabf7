/*
 * Draws one focusable tile in layers: the background for its focus state, the picture, then the
 * caption. Skin coordinates are scaled at each paint, so no stored layout has to follow a change
 * of scale. A left click gives the tile the focus and then calls the listener; the focus handlers
 * ask for a repaint, as the background depends on the focus.
 */
#include "ui/windows/Icon.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "core/skin/SkinResources.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

Icon::Icon(int moduleId, QWidget* parent)
    : QWidget(parent)
    , moduleId_(moduleId)
{
    setFocusPolicy(Qt::ClickFocus);
}

void Icon::setBackgrounds(const Picture* focused, const Picture* unfocused)
{
    // Only the pointers are kept, so the pictures must live as long as the tile uses them.
    focused_ = focused;
    unfocused_ = unfocused;
}

bool Icon::loadPicture(const k6200::PictureFile& file)
{
    return picture_.load(file);
}

void Icon::paintEvent(QPaintEvent*)
{
    const k6200::SkinResources& skin = k6200::SkinResources::instance();
    // The skin places the picture and caption for the 800 x 600 screen; a larger window scales them.
    const double scale = GuiResources::instance().layout().scale;
    const auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A window remembers its focus widget while it is inactive, so the tile keeps its focused
    // background then, which hasFocus() would not give.
    if (const Picture* background = window()->focusWidget() == this ? focused_ : unfocused_) {
        background->draw(painter, rect(), skin.transparentColour);
    }
    // A QRect built from two points includes both, so the right and bottom edges are taken one
    // pixel in.
    picture_.draw(painter,
        QRect(QPoint(scaled(skin.iconPictureLeft), scaled(skin.iconPictureTop)),
            QPoint(scaled(skin.iconPictureRight) - 1, scaled(skin.iconPictureBottom) - 1)),
        skin.transparentColour);
    if (caption_ == nullptr || caption_->empty() || skin.iconTextFontHeight == 0) {
        return;
    }
    const QFont& font = GuiResources::instance().font(GuiFont::Skin);
    painter.setFont(font);
    painter.setPen(toQColor(skin.iconTextColour));
    std::wstring caption = *caption_;
    // Every blank becomes a line break when the caption does not fit beside the picture: at scale
    // 1, a tile 200 wide with a picture ending at 60 leaves 120. Working on a copy keeps the
    // language text unchanged.
    if (width() - scaled(20) < textExtent(font, caption).width() + scaled(skin.iconPictureRight)) {
        for (wchar_t& c : caption) {
            if (c == L' ') {
                c = L'\n';
            }
        }
    }
    drawTextAligned(painter, caption, scaled(skin.iconTextX), scaled(skin.iconTextY), skin.iconTextVerticalAlignment,
        skin.iconTextHorizontalAlignment);
}

void Icon::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus();
        if (listener_) {
            listener_(*this);
        }
    }
}

void Icon::focusInEvent(QFocusEvent*)
{
    update();
}

void Icon::focusOutEvent(QFocusEvent*)
{
    update();
}
