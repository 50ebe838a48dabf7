#pragma once

// Between the Qt-free model and Qt's painting: colours, rectangles and texts, and the text drawing
// of the screens (measuring, wrapping, shortening and fitting texts into boxes).

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/model/PixelRect.h"

class QPainter;
enum class FontSetKind;

inline QColor toQColor(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
}

inline QRect toQRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

inline QString qText(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::wstring wideText(const QString& text)
{
    return text.toStdWString();
}

// The size the text takes in the font, line breaks included.
QSize textExtent(const QFont& font, std::wstring_view text);
// Width of one line.
int lineWidth(const QFont& font, std::wstring_view line);

// Wraps the text to maxWidth in the font; returns (min(width, maxWidth), height) of the result.
QSize wrapText(const QFont& font, std::wstring& text, int maxWidth);
std::wstring fitTextToWidth(const QFont& font, std::wstring_view text, int maxWidth);

// Alignment codes of the anchored text: 0 left or top of the anchor, 1 centred on it, 2 right or
// bottom at it. The horizontal code also aligns the lines.
void drawTextAligned(QPainter& painter, std::wstring_view text, int x, int y, int verticalAlign, int horizontalAlign);
// One line in the box; a text too large for the font is drawn in the largest Arial of the set that
// fits (9 pt at the least, clipped by the box).
void drawTextInBox(QPainter& painter, std::wstring_view text, const QRect& box, const QFont& font, int flags);
void drawTextInBoxSized(QPainter& painter, std::wstring_view text, const QRect& box, int index, int flags);

// The largest font of the set, from 19 pt down to 9 pt, in which the text fits the size; 9 pt with
// fits false when none does.
const QFont& largestFittingFont(FontSetKind kind, int width, int height, std::wstring_view text, bool* fits);
