/*
 * Draws one text in a box and picks a font in which it fits, and groups three such boxes into a
 * labelled row. Setting a text or resizing asks for a redraw, and drawBuffer then chooses the font
 * afresh from the current size. Changing the public fields does not redraw by itself; the new look
 * appears with the next draw.
 */
#include "graph/CGraphDisplay.h"

#include <QPainter>
#include <QTimerEvent>

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

CGraphDisplay::CGraphDisplay(QWidget* parent)
    : CWndDoubleBuffer(parent)
    , textColour(GuiResources::instance().scheme()[ColourScheme::TextNotSelected])
    , font(GuiResources::instance().font(GuiFont::LargeDisplay))
{
}

void CGraphDisplay::refresh()
{
    redraw();
}

void CGraphDisplay::setText(std::wstring text)
{
    text_ = std::move(text);
    refresh();
}

void CGraphDisplay::setTextIfChanged(const std::wstring& text)
{
    if (text != text_)
        setText(text);
}

int CGraphDisplay::heightForLines(int n) const
{
    // The 12 matches the 6-pixel inset drawBuffer leaves above and below a framed text: three
    // lines of 20 pixels need 72.
    return n * QFontMetrics(font).height() + 12;
}

void CGraphDisplay::onResize(int, int)
{
    refresh();
}

void CGraphDisplay::timerEvent(QTimerEvent* event)
{
    // A Qt timer repeats until it is killed, so this makes the blank time end once.
    killTimer(event->timerId());
    hidden = false;
    refresh();
}

void CGraphDisplay::drawBuffer(QPainter& painter)
{
    ++redraws_;
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(rect(), toQColor(gui.scheme()[ColourScheme::Background]));
    if (framed) {
        const QBrush& frame = gui.brush(GraphBrush::Frame);
        painter.fillRect(0, 0, width(), 3, frame);
        painter.fillRect(0, height() - 3, width(), 3, frame);
        painter.fillRect(0, 0, 3, height(), frame);
        painter.fillRect(width() - 3, 0, 3, height(), frame);
    }
    // Cleared before the hidden test, so shownText() is empty while the box is blank.
    shown_.clear();
    if (hidden)
        return;
    const QRect box = framed ? rect().adjusted(6, 6, -6, -6) : rect();
    painter.setPen(toQColor(textColour));
    QFont chosen = font;
    shown_ = text_;
    if (shrinkToFit) {
        QSize size = textExtent(chosen, shown_);
        if (size.width() > box.width() || size.height() > box.height()) {
            bool fits = false;
            // Tried only when the box's own font is too large: steps 11 down to 1, stopping at the
            // first that fits. If none does, a dash is drawn in the box's own font.
            for (int i = 11; i >= 1 && !fits; --i) {
                chosen = gui.setFont(FontSetKind::Arial, i);
                size = textExtent(chosen, shown_);
                fits = size.width() <= box.width() && size.height() <= box.height();
            }
            if (!fits) {
                chosen = font;
                shown_ = L"-";
            }
        }
    } else {
        const QSize size = wrapText(chosen, shown_, box.width());
        if (size.height() > box.height()) {
            chosen = gui.font(GuiFont::Graph);
            // Wrapping starts again from the plain text, since the line breaks made for the larger
            // font do not suit the smaller one.
            shown_ = text_;
            wrapText(chosen, shown_, box.width());
        }
    }
    painter.setFont(chosen);
    painter.drawText(box, alignment, QString::fromStdWString(shown_));
}

// Must run before the row's other methods, as the pointers are null until then. The row never
// deletes the boxes, which are created with the given parent.
void CGraphDisplayRow::create(QWidget* parent, const std::wstring& labelText, const std::wstring& unitText)
{
    label = new CGraphDisplay(parent);
    value = new CGraphDisplay(parent);
    unit = new CGraphDisplay(parent);
    label->alignment = Qt::AlignRight | Qt::AlignVCenter;
    value->alignment = Qt::AlignRight | Qt::AlignVCenter;
    unit->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    value->shrinkToFit = true;
    for (CGraphDisplay* box : { label, value, unit })
        box->framed = false;
    label->setText(labelText);
    unit->setText(L" " + unitText);
}

void CGraphDisplayRow::place(int x0, int x1, int x2, int x3, int top, int bottom)
{
    // The x values are shared edges: 0, 100, 160 and 200 give widths of 100, 60 and 40.
    label->setGeometry(x0, top, x1 - x0, bottom - top);
    value->setGeometry(x1, top, x2 - x1, bottom - top);
    unit->setGeometry(x2, top, x3 - x2, bottom - top);
}

void CGraphDisplayRow::setTextColour(uint32_t colour)
{
    for (CGraphDisplay* box : { label, value, unit })
        box->textColour = colour;
}

void CGraphDisplayRow::setFont(const QFont& font)
{
    for (CGraphDisplay* box : { label, value, unit })
        box->font = font;
}

void CGraphDisplayRow::setValue(const std::wstring& text)
{
    // setText redraws the value box alone; label and unit are redrawn here too, so a colour or
    // font set beforehand shows across the whole row.
    label->redraw();
    value->setText(text);
    unit->redraw();
}
