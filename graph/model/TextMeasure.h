#pragma once

#include <string_view>

// The fonts the graphs draw with; the drawing edge turns them into toolkit fonts.
enum class GraphFont {
    Axis, // Arial 10 pt: axis labels
    Label, // Arial 12 pt: angle labels
    Bold, // Arial 12 pt bold: text lines of areas without axes
    Readout, // Arial 14 pt: cursor values
    Title, // Arial 15 pt
    Value0, // Arial 10 pt, then every 5 pt up to Value7 at 45 pt: the value display
    Value7 = Value0 + 7,
};

inline GraphFont valueFont(int index)
{
    return static_cast<GraphFont>(static_cast<int>(GraphFont::Value0) + index);
}

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// How large a single line of text is in a font: what a screen device context tells the layouts.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual TextSize extent(GraphFont font, std::wstring_view text) const = 0;
    int width(GraphFont font, std::wstring_view text) const { return extent(font, text).width; }
    virtual int height(GraphFont font) const { return extent(font, L"8").height; }
};
