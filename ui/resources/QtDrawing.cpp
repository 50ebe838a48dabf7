/*
 * Measures, wraps, shortens and draws texts with Qt's font metrics. Wrapping and shortening are
 * left to overloads that take a measuring function; they get lineWidth, so lines are cut by the
 * widths of the font in use. The fitting functions take their fonts from the sets in GuiResources,
 * which must have been made before.
 */
#include "ui/resources/QtDrawing.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/model/TextFit.h"
#include "ui/resources/GuiResources.h"

QSize textExtent(const QFont& font, std::wstring_view text)
{
    return QFontMetrics(font).size(0, qText(text));
}

int lineWidth(const QFont& font, std::wstring_view line)
{
    return QFontMetrics(font).horizontalAdvance(qText(line));
}

QSize wrapText(const QFont& font, std::wstring& text, int maxWidth)
{
    // Calls the overload with a measuring function, which changes text itself, so the extent taken
    // below includes the new line breaks.
    wrapText(text, maxWidth, [&font](std::wstring_view line) { return lineWidth(font, line); });
    const QSize size = textExtent(font, text);
    return { std::min(size.width(), maxWidth), size.height() };
}

std::wstring fitTextToWidth(const QFont& font, std::wstring_view text, int maxWidth)
{
    return fitTextToWidth(std::wstring(text), maxWidth, [&font](std::wstring_view line) { return lineWidth(font, line); });
}

void drawTextAligned(QPainter& painter, std::wstring_view text, int x, int y, int verticalAlign, int horizontalAlign)
{
    const QSize size = textExtent(painter.font(), text);
    int flags = Qt::AlignLeft;
    if (horizontalAlign == 1) {
        // The anchor becomes the left edge: a text 60 wide at x = 100 starts at 70 when centred
        // and at 40 when right-aligned.
        x -= size.width() / 2;
        flags = Qt::AlignHCenter;
    } else if (horizontalAlign == 2) {
        x -= size.width();
        flags = Qt::AlignRight;
    }
    if (verticalAlign == 1) {
        y -= size.height() / 2;
    } else if (verticalAlign == 2) {
        y -= size.height();
    }
    painter.drawText(QRect(x, y, size.width(), size.height()), flags | Qt::AlignTop, qText(text));
}

const QFont& largestFittingFont(FontSetKind kind, int width, int height, std::wstring_view text, bool* fits)
{
    const GuiResources& resources = GuiResources::instance();
    // Index i is 8 + i points, so the 8 pt font at index 0 is never tried.
    for (int index = 11; index >= 1; --index) {
        const QFont& font = resources.setFont(kind, index);
        const QSize size = textExtent(font, text);
        if (size.width() <= width && size.height() <= height) {
            if (fits != nullptr) {
                *fits = true;
            }
            return font;
        }
    }
    if (fits != nullptr) {
        *fits = false;
    }
    return resources.setFont(kind, 1);
}

void drawTextInBox(QPainter& painter, std::wstring_view text, const QRect& box, const QFont& font, int flags)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    const QSize size = textExtent(font, text);
    if (size.width() > box.width() || size.height() > box.height()) {
        // The replacement is plain Arial, whatever face or weight the given font had.
        painter.setFont(largestFittingFont(FontSetKind::Arial, box.width(), box.height(), text, nullptr));
    } else {
        painter.setFont(font);
    }
    // Narrows a clip the caller may have set instead of replacing it; restore brings back that
    // clip with the font and background mode.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, flags | Qt::TextSingleLine, qText(text));
    painter.restore();
}

void drawTextInBoxSized(QPainter& painter, std::wstring_view text, const QRect& box, int index, int flags)
{
    drawTextInBox(painter, text, box, GuiResources::instance().setFont(FontSetKind::Arial, index), flags);
}
