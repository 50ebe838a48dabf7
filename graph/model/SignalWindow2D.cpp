/*
 * Works out how far one axis's range must widen so that a value unit covers equal pixels on both,
 * from the spans the base layout sets.
 */
#include "graph/model/SignalWindow2D.h"

#include <cstdlib>

AxisStretch AxisStretch::of(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // 200 by 400 pixels gives a Y stretch of 2.
    if (width < height) {
        return { 1.0, static_cast<double>(height) / width };
    }
    return { static_cast<double>(width) / height, 1.0 };
}

void SignalWindowProporcional::layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes)
{
    SignalWindowDynamic::layout(measure, rect, lines, withAxes);
    const AxisStretch stretch = AxisStretch::of(
        std::abs(xAxis.spanEnd() - xAxis.spanStart()), std::abs(yAxis.spanEnd() - yAxis.spanStart()));
    xAxis.setRangeExpansion(stretch.x);
    yAxis.setRangeExpansion(stretch.y);
}
