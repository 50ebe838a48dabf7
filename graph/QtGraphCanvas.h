#pragma once

// The graph drawing interface on a QPainter, and text sizes from the graph fonts: where the
// Qt-free drawing of the graphs meets the screen.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>

#include <array>
#include <optional>
#include <vector>

#include "graph/model/Canvas.h"

// The pen QPainter::setPen makes of a colour alone, made once: for texts and points.
const QPen& colourPen(uint32_t colour);

// The graph fonts at the window's scale (800 x 600 draws them at their point sizes).
class QtTextMeasure : public TextMeasure {
public:
    QtTextMeasure();
    // At a scale of its own, whatever the window's: for pictures of a fixed size.
    explicit QtTextMeasure(double scale);
    // Makes the fonts again when the window's scale changed since they were made; a window that
    // holds a measure calls it on resize, before its layout.
    void followScale();
    TextSize extent(GraphFont font, std::wstring_view text) const override;
    // The font's line height without laying out a text (which allocates).
    int height(GraphFont font) const override { return metrics_[static_cast<size_t>(font)].height(); }
    const QFont& font(GraphFont font) const { return fonts_[static_cast<size_t>(font)]; }

private:
    void makeFonts(double scale);

    static constexpr size_t fontCount = static_cast<size_t>(GraphFont::Value7) + 1;
    double scale_ = 0.0;
    std::array<QFont, fontCount> fonts_;
    std::vector<QFontMetrics> metrics_;
};

class QtGraphCanvas : public Canvas {
public:
    // Without allowXor the canvas draws plainly where the surface could draw by exclusive-or: for a
    // layer that is drawn afresh over a copy of the layer below.
    QtGraphCanvas(QPainter& painter, const QtTextMeasure& measure, bool allowXor = true);
    ~QtGraphCanvas() override;
    QtGraphCanvas(const QtGraphCanvas&) = delete;
    QtGraphCanvas& operator=(const QtGraphCanvas&) = delete;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polyline(std::span<const GraphPoint> points) override;
    void rectangle(const PixelRect& r) override;
    void ellipse(const PixelRect& r) override;
    void polygon(std::span<const GraphPoint> points) override;
    void fillRect(const PixelRect& r, uint32_t colour) override;
    void gradientRect(const PixelRect& r, uint32_t top, uint32_t bottom) override;
    void setPixel(int x, int y, uint32_t colour) override;
    void text(int x, int y, std::wstring_view text, TextAlign align) override;
    void textInRect(const PixelRect& box, std::wstring_view text, TextAlign align) override;
    void clipRect(const PixelRect& r) override;
    void clipPolygon(std::span<const GraphPoint> points) override;
    void clearClip() override;
    bool canXor() const override;
    void setXor(bool on) override;

    // Draws the line gathered from moveTo and lineTo calls.
    void flush();

protected:
    void penChanging() override { flush(); }

private:
    void applyPen();
    void applyBrush();

    QPainter& painter_;
    const QtTextMeasure& fonts_;
    bool allowXor_;
    // The font last set on the painter: setting a font allocates, even the same one again.
    std::optional<GraphFont> appliedFont_;
    // Consecutive lineTo calls become one polyline.
    std::vector<QPoint> path_;
    QPoint current_;
};
