/*
 * Lays out a label, a value field and a unit side by side and adapts fonts and texts to the room
 * they have. create() makes the three fields with empty rectangles, so moveTo() or moveToBottom()
 * has to place them before their widths mean anything. fitLabel() then trades width between label
 * and value, and the value and unit setters measure against the widths that result.
 */
#include "ui/windows/Display3.h"

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

void Display3::create(int labelWidth, int valueWidth, int rowHeight, QWidget* parent, const QFont& valueFont,
    const QFont& labelFont, uint32_t textColour, uint32_t valueFocusBackground, uint32_t background,
    std::wstring_view label, bool centredLabel)
{
    labelWidth_ = labelWidth;
    valueWidth_ = valueWidth;
    rowHeight_ = rowHeight;
    labelFont_ = labelFont;
    valueFont_ = valueFont;
    smallFont_ = GuiResources::instance().font(GuiFont::Graph);
    const MyStaticDisplay::Style style = centredLabel ? MyStaticDisplay::leftCentredNoWrap : MyStaticDisplay::leftNoWrap;
    label_.create(label, parent, labelFont, textColour, std::nullopt, QRect(), style);
    value_.create(parent, valueFont, textColour, valueFocusBackground, background, 0, QRect(), true, Qt::AlignRight);
    unit_.create(L"", parent, smallFont_, textColour, std::nullopt, QRect(), style);
}

int Display3::moveTo(int x, int right, int y)
{
    label_.setGeometry(x, y, labelWidth_, rowHeight_);
    value_.setGeometry(x + labelWidth_, y, valueWidth_, rowHeight_);
    const int unitLeft = x + labelWidth_ + valueWidth_;
    // The unit takes what is left up to right: with x 10, label 60, value 80 and right 200 it
    // starts at 150 and is 50 wide. Without the clamp a narrow row would give a negative width.
    unit_.setGeometry(unitLeft, y, std::max(0, right - unitLeft), rowHeight_);
    fitLabel();
    return y + rowHeight_;
}

int Display3::moveToBottom(int x, int right, int bottom)
{
    moveTo(x, right, bottom - rowHeight_);
    return bottom - rowHeight_;
}

void Display3::fitLabel()
{
    // A fifth of the page width is the most a label may take, 160 of 800. Below that it keeps its
    // own font; from there on it takes the small one and its width is capped.
    const int limit = GuiResources::instance().layout().pageArea.width() / 5;
    const std::wstring& text = label_.text();
    int width = lineWidth(labelFont_, text);
    if (width < limit) {
        label_.setDisplayFont(labelFont_);
    } else {
        label_.setDisplayFont(smallFont_);
        width = std::min(lineWidth(smallFont_, text), limit);
    }
    if (width != label_.width()) {
        const QRect l = label_.geometry();
        label_.setGeometry(l.left(), l.top(), width, l.height());
        const QRect v = value_.geometry();
        // The value's right edge stays and only its left edge moves, so the unit keeps its place:
        // a label grown from 60 to 100 takes 40 from the value.
        value_.setGeometry(QRect(QPoint(l.left() + width, v.top()), v.bottomRight()));
    }
}

void Display3::setLabel(std::wstring_view text)
{
    label_.setText(text);
    fitLabel();
}

void Display3::setValueText(std::wstring_view text)
{
    std::wstring shown(text);
    if (!value_.isInvalidShown()) {
        const int w = value_.width();
        const bool small = value_.font() == smallFont_;
        // A value in the small font goes back to the value font as soon as it fits there again.
        if (small && lineWidth(valueFont_, shown) <= w) {
            value_.setFont(valueFont_);
        } else if (!small && lineWidth(valueFont_, shown) > w) {
            value_.setFont(smallFont_);
            if (lineWidth(smallFont_, shown) > w) {
                shown = L"?";
            }
        }
    }
    value_.setDisplayText(shown);
}

void Display3::setUnit(std::wstring_view text)
{
    if (text.empty()) {
        unit_.setText(L"");
        return;
    }
    std::wstring shown = L"[" + std::wstring(text) + L"]";
    // The search starts at the second character, so a leading blank does not make an empty first
    // word; "mm per rev" is cut to "[mm]".
    const size_t blank = text.find(L' ', 1);
    if (lineWidth(unit_.font(), shown) > unit_.width() && blank != std::wstring_view::npos) {
        shown = L"[" + std::wstring(text.substr(0, blank)) + L"]";
    }
    unit_.setText(shown);
}

void Display3::setAll(std::wstring_view label, std::wstring_view value, std::wstring_view unit)
{
    // The label comes first because fitting it can change the width the value is measured against.
    setLabel(label);
    setValueText(value);
    setUnit(unit);
}

void Display3::show(bool visible)
{
    label_.setVisible(visible);
    value_.setVisible(visible);
    unit_.setVisible(visible);
}

void Display3::enable(bool enabled)
{
    label_.setEnabled(enabled);
    value_.setEnabled(enabled);
    unit_.setEnabled(enabled);
}

void Display3::clear()
{
    label_.setText(L"");
    value_.setDisplayText(L"");
    unit_.setText(L"");
}
