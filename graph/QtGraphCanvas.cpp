/*
 * Draws graph shapes through a QPainter and measures text with scaled Arial fonts. Points from
 * lineTo gather in path_ and reach the painter as one polyline; the other drawing, clipping and
 * mode calls flush that line first, so shapes appear in the order they were asked for. Pens and
 * brushes come from small per-thread caches and are set just before use. The painter and the text
 * measure are held by reference and must outlive the canvas, whose destructor still draws.
 */
#include "graph/QtGraphCanvas.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPolygon>
#include <QRegion>

#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// A very small scale could round to 0 pixels, a size QFont::setPixelSize does not accept, hence
// the lower bound of 1.
QFont arial(double points, double scale, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, GuiResources::pointsToPixels(points * scale)));
    font.setBold(bold);
    return font;
}

QPolygon toPolygon(std::span<const GraphPoint> points)
{
    QPolygon polygon(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    }
    return polygon;
}

Qt::Alignment qtAlignment(TextAlign align)
{
    const Qt::Alignment h = horizontalOf(align) == 1 ? Qt::AlignHCenter : horizontalOf(align) == 2 ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment v = verticalOf(align) == 1 ? Qt::AlignVCenter : verticalOf(align) == 2 ? Qt::AlignBottom : Qt::AlignTop;
    return h | v;
}

// Pens and brushes are made once and reused: a QPen or QBrush made anew allocates its data each
// time, and the graphs repaint many times a second. Graphs draw in the user-interface thread.
constexpr size_t cachedCount = 64;

// The reference stays good until a later miss finds 64 entries and empties the cache, so hand it
// to the painter at once and do not keep it.
const QPen& cachedPen(uint32_t colour, int width, Qt::PenStyle style, Qt::PenCapStyle cap)
{
    struct Entry {
        uint32_t colour;
        int width;
        Qt::PenStyle style;
        Qt::PenCapStyle cap;
        QPen pen;
    };
    thread_local std::vector<Entry> pens;
    for (const Entry& e : pens) {
        if (e.colour == colour && e.width == width && e.style == style && e.cap == cap) {
            return e.pen;
        }
    }
    if (pens.size() == cachedCount) {
        pens.clear();
    }
    // Room for 64 entries up front keeps push_back from moving them, which would break references
    // returned earlier.
    pens.reserve(cachedCount);
    QPen pen(toQColor(colour), width, style);
    pen.setCapStyle(cap);
    pens.push_back({ colour, width, style, cap, pen });
    return pens.back().pen;
}

// Keyed by colour alone, as these brushes are solid fills; the reference lives under the same rule
// as one from cachedPen.
const QBrush& cachedBrush(uint32_t colour)
{
    thread_local std::vector<std::pair<uint32_t, QBrush>> brushes;
    for (const auto& [c, brush] : brushes) {
        if (c == colour) {
            return brush;
        }
    }
    if (brushes.size() == cachedCount) {
        brushes.clear();
    }
    brushes.reserve(cachedCount);
    brushes.emplace_back(colour, QBrush(toQColor(colour)));
    return brushes.back().second;
}

} // namespace

const QPen& colourPen(uint32_t colour)
{
    return cachedPen(colour, 1, Qt::SolidLine, Qt::SquareCap);
}

QtTextMeasure::QtTextMeasure()
    : QtTextMeasure(GuiResources::instance().layout().scale)
{
}

QtTextMeasure::QtTextMeasure(double scale)
{
    makeFonts(scale);
}

// A measure built with a scale of its own would switch to the window's here, so do not call this
// on it.
void QtTextMeasure::followScale()
{
    const double scale = GuiResources::instance().layout().scale;
    if (scale != scale_) {
        makeFonts(scale);
    }
}

void QtTextMeasure::makeFonts(double scale)
{
    scale_ = scale;
    fonts_[static_cast<size_t>(GraphFont::Axis)] = arial(10, scale);
    fonts_[static_cast<size_t>(GraphFont::Label)] = arial(12, scale);
    fonts_[static_cast<size_t>(GraphFont::Bold)] = arial(12, scale, true);
    fonts_[static_cast<size_t>(GraphFont::Readout)] = arial(14, scale);
    fonts_[static_cast<size_t>(GraphFont::Title)] = arial(15, scale);
    for (int i = 0; i < 8; ++i) {
        fonts_[static_cast<size_t>(valueFont(i))] = arial(10 + 5 * i, scale);
    }
    // extent() and height() index metrics_ by GraphFont, so it is rebuilt in the order of fonts_
    // along with the fonts.
    metrics_.clear();
    metrics_.reserve(fontCount);
    for (const QFont& f : fonts_) {
        metrics_.emplace_back(f);
    }
}

TextSize QtTextMeasure::extent(GraphFont font, std::wstring_view text) const
{
    const QFontMetrics& m = metrics_[static_cast<size_t>(font)];
    return { m.horizontalAdvance(qText(text)), m.height() };
}

QtGraphCanvas::QtGraphCanvas(QPainter& painter, const QtTextMeasure& measure, bool allowXor)
    : Canvas(measure)
    , painter_(painter)
    , fonts_(measure)
    , allowXor_(allowXor)
{
    path_.reserve(4096);
}

QtGraphCanvas::~QtGraphCanvas()
{
    flush();
}

// penChanging() leads here so that the gathered line is drawn with the pen it was gathered under.
// A lone point draws nothing. current_ is left alone, so a following lineTo goes on from the last
// point.
void QtGraphCanvas::flush()
{
    if (path_.size() > 1) {
        applyPen();
        painter_.drawPolyline(path_.data(), static_cast<int>(path_.size()));
    }
    path_.clear();
}

void QtGraphCanvas::applyPen()
{
    const DrawPen& p = pen();
    if (p.style == PenStyle::None) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    painter_.setPen(cachedPen(p.colour, p.width, p.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
}

void QtGraphCanvas::applyBrush()
{
    const DrawBrush& b = brush();
    if (b.hollow) {
        painter_.setBrush(Qt::NoBrush);
    } else {
        painter_.setBrush(cachedBrush(b.colour));
    }
}

void QtGraphCanvas::moveTo(int x, int y)
{
    flush();
    current_ = { x, y };
}

void QtGraphCanvas::lineTo(int x, int y)
{
    // After moveTo(0, 0), lineTo(5, 5) and a fillRect, the path is empty and current_ is (5, 5);
    // lineTo(9, 9) then starts a new path at (5, 5).
    if (path_.empty()) {
        path_.push_back(current_);
    }
    current_ = { x, y };
    path_.push_back(current_);
}

void QtGraphCanvas::polyline(std::span<const GraphPoint> points)
{
    flush();
    applyPen();
    painter_.drawPolyline(toPolygon(points));
}

void QtGraphCanvas::rectangle(const PixelRect& r)
{
    flush();
    // With no outline the fill takes the full box, and a hollow brush draws nothing at all.
    if (pen().style == PenStyle::None) {
        if (!brush().hollow) {
            painter_.fillRect(toQRect(r), toQColor(brush().colour));
        }
        return;
    }
    applyPen();
    applyBrush();
    // With a one-pixel pen, drawRect covers one pixel more than the width given: a box 10 wide
    // passes 9 and covers 10.
    painter_.drawRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

void QtGraphCanvas::ellipse(const PixelRect& r)
{
    flush();
    applyPen();
    applyBrush();
    painter_.drawEllipse(r.left, r.top, r.width() - 1, r.height() - 1);
}

void QtGraphCanvas::polygon(std::span<const GraphPoint> points)
{
    flush();
    applyPen();
    applyBrush();
    painter_.drawPolygon(toPolygon(points));
}

void QtGraphCanvas::fillRect(const PixelRect& r, uint32_t colour)
{
    flush();
    painter_.fillRect(toQRect(r), toQColor(colour));
}

void QtGraphCanvas::gradientRect(const PixelRect& r, uint32_t top, uint32_t bottom)
{
    flush();
    QLinearGradient gradient(0, r.top, 0, r.bottom);
    gradient.setColorAt(0, toQColor(top));
    gradient.setColorAt(1, toQColor(bottom));
    painter_.fillRect(toQRect(r), gradient);
}

void QtGraphCanvas::setPixel(int x, int y, uint32_t colour)
{
    flush();
    painter_.setPen(colourPen(colour));
    painter_.drawPoint(x, y);
}

void QtGraphCanvas::text(int x, int y, std::wstring_view text, TextAlign align)
{
    const TextSize size = measure().extent(font(), text);
    const int h = horizontalOf(align);
    const int v = verticalOf(align);
    // Centred at x = 100, a text 31 wide starts at 100 - 15 = 85. The box then has the measured
    // size, so textInRect gets it aligned left and top.
    const int left = h == 1 ? x - size.width / 2 : h == 2 ? x - size.width : x;
    const int top = v == 1 ? y - size.height / 2 : v == 2 ? y - size.height : y;
    textInRect({ left, top, left + size.width, top + size.height }, text, TextAlign::Left | TextAlign::Top);
}

void QtGraphCanvas::textInRect(const PixelRect& box, std::wstring_view text, TextAlign align)
{
    flush();
    // The font must be set before boundingRect, which measures with the painter's font.
    // appliedFont_ remembers only which GraphFont was set, so the measure must not be rescaled
    // while a canvas is using it.
    if (font() != appliedFont_) {
        painter_.setFont(fonts_.font(font()));
        appliedFont_ = font();
    }
    const QString s = qText(text);
    if (opaqueText()) {
        const QRect bounds = painter_.boundingRect(toQRect(box), static_cast<int>(qtAlignment(align)) | Qt::TextSingleLine, s);
        painter_.fillRect(bounds, toQColor(backgroundColour()));
    }
    painter_.setPen(colourPen(textColour()));
    painter_.drawText(toQRect(box), static_cast<int>(qtAlignment(align)) | Qt::TextSingleLine | Qt::TextDontClip, s);
}

void QtGraphCanvas::clipRect(const PixelRect& r)
{
    // The gathered line still belongs to the old clip, which the new rectangle replaces rather
    // than narrows.
    flush();
    painter_.setClipRect(toQRect(r));
}

void QtGraphCanvas::clipPolygon(std::span<const GraphPoint> points)
{
    flush();
    painter_.setClipRegion(QRegion(toPolygon(points)));
}

void QtGraphCanvas::clearClip()
{
    flush();
    painter_.setClipping(false);
}

bool QtGraphCanvas::canXor() const
{
    return allowXor_ && painter_.paintEngine() != nullptr && painter_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

// Does not ask canXor() itself, so callers check that first. Switching off sets SourceOver,
// whatever mode the painter had before.
void QtGraphCanvas::setXor(bool on)
{
    flush();
    painter_.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
}
