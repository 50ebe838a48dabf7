#pragma once

// Text sizes for tests of the graphs: every character the same width (8 pixels by default, so
// "88888" is 40 wide) and every font the same line height unless a test sets one.

#include <array>

#include "graph/model/TextMeasure.h"

class FixedTextMeasure : public TextMeasure {
public:
    explicit FixedTextMeasure(int charWidth = 8, int lineHeight = 16)
        : charWidth_(charWidth)
    {
        heights_.fill(lineHeight);
    }

    void setHeight(GraphFont font, int height) { heights_[static_cast<size_t>(font)] = height; }

    TextSize extent(GraphFont font, std::wstring_view text) const override
    {
        return { static_cast<int>(text.size()) * charWidth_, heights_[static_cast<size_t>(font)] };
    }

private:
    int charWidth_;
    std::array<int, static_cast<size_t>(GraphFont::Value7) + 1> heights_ {};
};
