#pragma once

#include <QFont>

#include <string>
#include <string_view>

#include "ui/windows/MyDisplay.h"
#include "ui/windows/MyStaticDisplay.h"

// A label, a value field and a unit in one row; fonts shrink when a text does not fit.
class Display3 {
public:
    virtual ~Display3() = default;

    void create(int labelWidth, int valueWidth, int rowHeight, QWidget* parent, const QFont& valueFont,
        const QFont& labelFont, uint32_t textColour, uint32_t valueFocusBackground, uint32_t background,
        std::wstring_view label, bool centredLabel);
    // Returns the y below the row.
    int moveTo(int x, int right, int y);
    // Places the row so that it ends at bottom; returns its top.
    int moveToBottom(int x, int right, int bottom);
    void setLabel(std::wstring_view text);
    // A text too wide for the value font takes the small font, and "?" when even that is too wide.
    void setValueText(std::wstring_view text);
    // "[unit]", or only the first word when the whole does not fit.
    void setUnit(std::wstring_view text);
    void setAll(std::wstring_view label, std::wstring_view value, std::wstring_view unit);
    void show(bool visible);
    void enable(bool enabled);
    void clear();

    MyStaticDisplay& label() { return label_; }
    MyDisplay& value() { return value_; }
    MyStaticDisplay& unit() { return unit_; }

private:
    void fitLabel();

    int labelWidth_ = 0;
    int valueWidth_ = 0;
    int rowHeight_ = 0;
    QFont labelFont_;
    QFont valueFont_;
    QFont smallFont_;
    MyStaticDisplay label_;
    MyDisplay value_;
    MyStaticDisplay unit_;
};
