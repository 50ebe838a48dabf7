#pragma once

// A cascade: each spectrum in its own plane behind the previous one. A point at Z pixel z is drawn
// shifted by (z * skewX, z * skewY), so the far plane lies up and to the right.

#include <vector>

#include "graph/model/SignalWindowDynamic.h"

class SignalWindow3D : public SignalWindowDynamic {
public:
    SignalWindow3D();

    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);
    // Moves the X and Y mappings into the plane of z.
    void setDepth(double z);
    void setDepthPixel(int zPixel);
    void resetDepth(Canvas& canvas);

    void drawWalls(Canvas& canvas, bool allLines);
    // One spectrum, filled under its line with bands of the cascade colours (or one colour).
    void drawFilledSlice(Canvas& canvas, uint32_t colour, const double* values, int start, int end, double z);
    // The profile through the cascade at an X index, drawn by exclusive-or where the surface can;
    // elsewhere the caller draws it on a layer above the cascade, so that a new slice replaces the old.
    void drawSliceAlongZ(Canvas& canvas, double index, const double* values, const double* z, int count);
    void drawSliceAlongZWithCut(Canvas& canvas, double index, double cutValue, double cutZ, const double* values,
        const double* z, int count);
    void drawXYZCurve(Canvas& canvas, const DrawPen& pen, const DrawBrush& brush, const double* x, const double* y,
        const double* z, int start, int end, bool dots);
    void drawVectorAtDepth(Canvas& canvas, const DrawPen& pen, double x, double y, double z);

    void addPolygonPoint(double x, double y, int zPixel);
    void addPolygonPointAtZ(double x, double y, double z);
    void fillPolygonXor(Canvas& canvas) const;
    // Room for n points; the points are dropped, the room kept.
    void resizePolygon(size_t n);

    PixelRect frontRect;
    PixelRect backRect;
    GraphAxis zAxis;
    double skewX = 1.0;
    double skewY = 1.0;
    std::vector<GraphPoint> polygon;
    size_t polygonSize = 0;
    size_t polygonCount = 0;

protected:
    bool zPixelInSpan(int zp) const;
};

class SignalWindow3DProporcional : public SignalWindow3D {
public:
    void layout(const TextMeasure& measure, const PixelRect& rect, int lines, bool withAxes);
};

// Polar plots in the planes of a cascade.
class SignalWindow3DPolar : public SignalWindow3D {
public:
    void drawRings(Canvas& canvas, double z);
};
