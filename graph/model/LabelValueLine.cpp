/*
 * Lays out a read-out from widths measured ahead: setLabel and setValueSample store them, and draw
 * adds them to x to find the edge where value and unit meet.
 */
#include "graph/model/LabelValueLine.h"

#include <algorithm>

void LabelValueLine::setLabel(const TextMeasure& measure, std::wstring_view text)
{
    if (text == label_)
        return;
    label_ = text;
    labelWidth_ = measure.width(labelFont, label_);
}

void LabelValueLine::setValueSample(const TextMeasure& measure, std::wstring_view text)
{
    leastValueWidth_ = measure.width(valueFont, text);
}

void LabelValueLine::draw(Canvas& canvas, int x, int y, std::wstring_view value) const
{
    CanvasStateGuard keep(canvas);
    canvas.setFont(labelFont);
    canvas.text(x, y, label_, TextAlign::Left | TextAlign::Bottom);
    canvas.setFont(valueFont);
    // A value wider than the sample moves the edge right: x 10, label 30, sample 40 and value 50
    // give 90.
    const int edge = x + labelWidth_ + std::max(leastValueWidth_, canvas.measure().width(valueFont, value));
    canvas.text(edge, y, value, TextAlign::Right | TextAlign::Bottom);
    canvas.text(edge, y, unit_, TextAlign::Left | TextAlign::Bottom);
}
