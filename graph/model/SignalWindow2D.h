#pragma once

#include "graph/model/SignalWindowDynamic.h"

// The X axis follows the user's range, the Y axis the data.
class SignalWindow2D : public SignalWindowDynamic {
public:
    SignalWindow2D() { yAxis.setRangeMode(AxisRangeMode::Data); }
};

// Equal value-per-pixel scales on both axes: the longer side's range is widened to match.
class SignalWindowProporcional : public SignalWindow2D {
public:
    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);
};

// (x, y) plots about an origin: orbits, phase vectors.
class SignalWindowPolar : public SignalWindow2D {
};

// Stretches of two axes that make a value unit equally long on both: the longer side gets the
// ratio. A side without pixels leaves both at 1.
struct AxisStretch {
    double x = 1.0;
    double y = 1.0;
    static AxisStretch of(int width, int height);
};
