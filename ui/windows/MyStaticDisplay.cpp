/*
 * Paints one text over an optional background; the setters store state and paintEvent draws from
 * it. A repaint is asked for when something visible changes, so setting the same text or colour
 * again causes none.
 */
#include "ui/windows/MyStaticDisplay.h"

#include <QPainter>

#include "ui/resources/QtDrawing.h"

MyStaticDisplay::MyStaticDisplay(QWidget* parent)
    : QWidget(parent)
{
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void MyStaticDisplay::create(std::wstring_view text, QWidget* parent, const QFont& font, uint32_t textColour,
    std::optional<uint32_t> background, const QRect& rect, Style style)
{
    textColour_ = textColour;
    background_ = background;
    style_ = style;
    text_ = text;
    setParent(parent);
    setGeometry(rect);
    setFont(font);
    show();
}

void MyStaticDisplay::setText(std::wstring_view text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    // A hidden text is stored without a repaint; setTextVisible repaints when it is shown again.
    if (textShown_) {
        update();
    }
}

void MyStaticDisplay::setTextVisible(bool show)
{
    if (show != textShown_) {
        textShown_ = show;
        update();
    }
}

void MyStaticDisplay::setDisplayFont(const QFont& font)
{
    setFont(font);
    update();
}

void MyStaticDisplay::setTextColour(uint32_t colour)
{
    if (colour != textColour_) {
        textColour_ = colour;
        update();
    }
}

void MyStaticDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (background_) {
        painter.fillRect(rect(), toQColor(*background_));
    }
    // The background is painted by now, so blanking the text still leaves the field's own colour.
    if (!textShown_ || text_.empty()) {
        return;
    }
    painter.setPen(toQColor(textColour_));
    painter.setFont(font());
    painter.drawText(rect(), style_.alignment | (style_.wordWrap ? Qt::TextWordWrap : 0), qText(text_));
}
