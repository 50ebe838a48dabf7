#pragma once

// One read-out line "label value unit": the label at the left, the value right-aligned in a column
// at least as wide as a sample value, the unit after it; all three sit on one bottom edge.

#include <string>
#include <string_view>

#include "graph/model/Canvas.h"

class LabelValueLine {
public:
    // Measures the label only when it changed.
    void setLabel(const TextMeasure& measure, std::wstring_view text);
    // The value column is at least as wide as the sample.
    void setValueSample(const TextMeasure& measure, std::wstring_view text);
    void setUnit(std::wstring_view text) { unit_ = text; }
    // The texts' bottom edge at y.
    void draw(Canvas& canvas, int x, int y, std::wstring_view value) const;

    int labelWidth() const { return labelWidth_; }
    GraphFont labelFont = GraphFont::Title;
    GraphFont valueFont = GraphFont::Title;

private:
    std::wstring label_;
    std::wstring unit_;
    int labelWidth_ = 0;
    int leastValueWidth_ = 0;
};
