#pragma once

// The small drawing interface the graphs draw through, so the drawing routines stay free of the
// toolkit and a recording canvas can test them. Colours are 0x00BBGGRR values. A canvas keeps the
// current pen, brush, font and text colours as a device context does; rectangles have exclusive
// right and bottom edges.

#include <cstdint>
#include <span>
#include <string_view>

#include "graph/model/TextMeasure.h"
#include "ui/model/PixelRect.h"

struct GraphPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GraphPoint&) const = default;
};

enum class PenStyle : uint8_t { Solid, Dotted, None };

struct DrawPen {
    uint32_t colour = 0;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    bool operator==(const DrawPen&) const = default;
};

struct DrawBrush {
    uint32_t colour = 0;
    bool hollow = false;
    bool operator==(const DrawBrush&) const = default;
    static DrawBrush none() { return { 0, true }; }
};

// Where the anchor point of a text lies on its box.
enum class TextAlign : uint8_t {
    Left = 0,
    HCentre = 1,
    Right = 2,
    Top = 0,
    VCentre = 4,
    Bottom = 8,
};
constexpr TextAlign operator|(TextAlign a, TextAlign b)
{
    return static_cast<TextAlign>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr int horizontalOf(TextAlign a)
{
    return static_cast<uint8_t>(a) & 3;
}
constexpr int verticalOf(TextAlign a)
{
    return (static_cast<uint8_t>(a) >> 2) & 3;
}

class Canvas {
public:
    explicit Canvas(const TextMeasure& measure)
        : measure_(measure)
    {
    }
    virtual ~Canvas() = default;

    const TextMeasure& measure() const { return measure_; }

    void setPen(const DrawPen& pen)
    {
        if (pen != pen_) {
            penChanging();
            pen_ = pen;
        }
    }
    void setBrush(const DrawBrush& brush) { brush_ = brush; }
    void setFont(GraphFont font) { font_ = font; }
    void setTextColour(uint32_t colour) { textColour_ = colour; }
    // An opaque text background fills the text's box with the background colour first.
    void setTextBackground(bool opaque, uint32_t colour = 0)
    {
        opaqueText_ = opaque;
        backgroundColour_ = colour;
    }
    const DrawPen& pen() const { return pen_; }
    const DrawBrush& brush() const { return brush_; }
    GraphFont font() const { return font_; }
    uint32_t textColour() const { return textColour_; }
    bool opaqueText() const { return opaqueText_; }
    uint32_t backgroundColour() const { return backgroundColour_; }

    virtual void moveTo(int x, int y) = 0;
    // A line in the pen from the current point, which then moves to (x, y); (x, y) itself is not drawn.
    virtual void lineTo(int x, int y) = 0;
    virtual void polyline(std::span<const GraphPoint> points) = 0;
    // Outlined in the pen and filled with the brush, as the polygon and the ellipse.
    virtual void rectangle(const PixelRect& r) = 0;
    virtual void ellipse(const PixelRect& r) = 0;
    virtual void polygon(std::span<const GraphPoint> points) = 0;
    virtual void fillRect(const PixelRect& r, uint32_t colour) = 0;
    // A vertical gradient from the top colour to the bottom colour.
    virtual void gradientRect(const PixelRect& r, uint32_t top, uint32_t bottom) = 0;
    virtual void setPixel(int x, int y, uint32_t colour) = 0;
    // One line of text anchored at (x, y) in the current font and text colour.
    virtual void text(int x, int y, std::wstring_view text, TextAlign align) = 0;
    // One line placed in the box by the alignment.
    virtual void textInRect(const PixelRect& box, std::wstring_view text, TextAlign align) = 0;

    // Drawing is limited to the rectangle or polygon until the clip is cleared.
    virtual void clipRect(const PixelRect& r) = 0;
    virtual void clipPolygon(std::span<const GraphPoint> points) = 0;
    virtual void clearClip() = 0;

    // Whether the surface can draw by exclusive-or, so that drawing a shape twice removes it.
    virtual bool canXor() const { return false; }
    virtual void setXor(bool) { }

protected:
    // Before the pen changes: a canvas that gathers lines draws them with the pen they had.
    virtual void penChanging() { }

private:
    const TextMeasure& measure_;
    DrawPen pen_;
    DrawBrush brush_ = DrawBrush::none();
    GraphFont font_ = GraphFont::Axis;
    uint32_t textColour_ = 0;
    uint32_t backgroundColour_ = 0;
    bool opaqueText_ = false;
};

// Puts back the pen, brush, font and text colours a routine changed, as the routines that leave the
// device context as they found it do.
class CanvasStateGuard {
public:
    explicit CanvasStateGuard(Canvas& canvas)
        : canvas_(canvas)
        , pen_(canvas.pen())
        , brush_(canvas.brush())
        , font_(canvas.font())
        , textColour_(canvas.textColour())
        , background_(canvas.backgroundColour())
        , opaque_(canvas.opaqueText())
    {
    }
    ~CanvasStateGuard()
    {
        canvas_.setPen(pen_);
        canvas_.setBrush(brush_);
        canvas_.setFont(font_);
        canvas_.setTextColour(textColour_);
        canvas_.setTextBackground(opaque_, background_);
    }
    CanvasStateGuard(const CanvasStateGuard&) = delete;
    CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

private:
    Canvas& canvas_;
    DrawPen pen_;
    DrawBrush brush_;
    GraphFont font_;
    uint32_t textColour_;
    uint32_t background_;
    bool opaque_;
};
