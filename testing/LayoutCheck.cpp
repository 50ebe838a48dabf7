#include "testing/LayoutCheck.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextItem>
#include <QWidget>

#include <cxxabi.h>

#include "core/skin/Colour.h"
#include "ui/model/ColourContrast.h"
#include "ui/windows/WindowBases.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <memory>
#include <typeinfo>

namespace layoutcheck {

namespace {

struct DrawnText {
    const QWidget* widget = nullptr;
    QString text;
    QFont font;
    QColor pen;
    QRectF ink;
    // The line box the text's advance takes from ascent to descent, where an underline lies.
    QRectF line;
    // The widget's rectangle as far as its parents show it, narrowed by the painter's clip.
    QRectF allowed;
    // The outlines of the glyphs, where a line through the text hides beneath its ink.
    QPainterPath glyphs;
};

struct DrawnLine {
    const QWidget* widget = nullptr;
    QLineF line;
    QPen pen;
    // Drawn as a line of its own (a needle, a mark), not as a piece of a curve or a rectangle.
    bool alone = false;
};

// A bitmap or a round drawing (a disc, a dial) in window coordinates.
struct DrawnPicture {
    const QWidget* widget = nullptr;
    QRectF rect;
    // The widget's rectangle as far as its parents show it, narrowed by the painter's clip.
    QRectF allowed;
    bool round = false;
};

QRectF visibleRect(const QWidget& widget, const QWidget& window)
{
    QRectF rect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    for (const QWidget* w = widget.parentWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
        rect &= QRectF(w->mapTo(&window, QPoint(0, 0)), w->size());
    }
    return rect & QRectF(QPointF(0, 0), window.size());
}

// Keeps what the painters of the widgets draw: texts and lines, in window coordinates.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(const QWidget& window)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , window_(window)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override { recordPicture(target, false); }
    void drawImage(const QRectF& target, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        recordPicture(target, false);
    }
    void drawEllipse(const QRectF& rect) override { recordPicture(rect, true); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode) {
            return;
        }
        std::vector<QLineF> segments;
        for (int i = 1; i < count; ++i) {
            segments.emplace_back(points[i - 1], points[i]);
        }
        recordLines(segments.data(), static_cast<int>(segments.size()), false);
    }

    // Outlines of rectangles, as frames are drawn.
    void drawRects(const QRectF* rects, int count) override
    {
        if (painter()->pen().style() == Qt::NoPen) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            const QRectF& r = rects[i];
            const QLineF edges[] = { { r.topLeft(), r.topRight() }, { r.topRight(), r.bottomRight() },
                { r.bottomLeft(), r.bottomRight() }, { r.topLeft(), r.bottomLeft() } };
            recordLines(edges, 4, false);
        }
    }

    void drawLines(const QLineF* lines, int count) override { recordLines(lines, count, count == 1); }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QWidget* widget = paintingWidget();
        if (widget == nullptr) {
            return;
        }
        const QRectF tight = QFontMetricsF(item.font()).tightBoundingRect(item.text());
        if (tight.isEmpty()) {
            return;
        }
        const QTransform toWindow = this->toWindow();
        DrawnText drawn;
        drawn.widget = widget;
        drawn.text = item.text();
        drawn.font = item.font();
        drawn.pen = painter()->pen().color();
        drawn.ink = toWindow.mapRect(tight.translated(at));
        const QFontMetricsF metrics(item.font());
        drawn.line = toWindow.mapRect(
            QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.height()));
        QPainterPath glyphs;
        glyphs.addText(at, item.font(), item.text());
        drawn.glyphs = toWindow.map(glyphs);
        drawn.allowed = visibleRect(*widget, window_);
        if (painter()->hasClipping()) {
            drawn.allowed &= toWindow.mapRect(painter()->clipBoundingRect());
        }
        texts.push_back(drawn);
    }

    // What a double-buffered window paints into its picture, in its own coordinates.
    void recordBuffer(CWndDoubleBuffer& window)
    {
        buffered_ = &window;
        window.redrawInto(*this);
        buffered_ = nullptr;
    }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnPicture> pictures;

private:
    void recordLines(const QLineF* lines, int count, bool alone)
    {
        const QWidget* widget = paintingWidget();
        const QTransform toWindow = this->toWindow();
        const QPen pen = painter()->pen();
        for (int i = 0; i < count; ++i) {
            this->lines.push_back({ widget, toWindow.map(lines[i]), pen, alone });
        }
    }

    void recordPicture(const QRectF& rect, bool round)
    {
        const QWidget* widget = paintingWidget();
        if (widget == nullptr || rect.isEmpty()) {
            return;
        }
        const QTransform toWindow = this->toWindow();
        DrawnPicture drawn { widget, toWindow.mapRect(rect), visibleRect(*widget, window_), round };
        if (painter()->hasClipping()) {
            drawn.allowed &= toWindow.mapRect(painter()->clipBoundingRect());
        }
        pictures.push_back(drawn);
    }

    const QWidget* paintingWidget() const
    {
        const QWidget* widget = dynamic_cast<const QWidget*>(painter()->device());
        return widget != nullptr ? widget : buffered_;
    }
    QTransform toWindow() const
    {
        const QTransform& device = painter()->deviceTransform();
        if (buffered_ == nullptr || dynamic_cast<const QWidget*>(painter()->device()) != nullptr) {
            return device;
        }
        const QPoint offset = buffered_->mapTo(&window_, QPoint(0, 0));
        return device * QTransform::fromTranslate(offset.x(), offset.y());
    }

    const QWidget* buffered_ = nullptr;

    const QWidget& window_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QWidget& window)
        : engine(window)
        , window_(window)
    {
    }
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable RecordingEngine engine;

protected:
    // The window's own measures, so that fonts come out as they do on the screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return window_.width();
        case PdmHeight:
            return window_.height();
        case PdmWidthMM:
            return window_.widthMM();
        case PdmHeightMM:
            return window_.heightMM();
        case PdmNumColors:
            return window_.colorCount();
        case PdmDepth:
            return window_.depth();
        case PdmDpiX:
            return window_.logicalDpiX();
        case PdmDpiY:
            return window_.logicalDpiY();
        case PdmPhysicalDpiX:
            return window_.physicalDpiX();
        case PdmPhysicalDpiY:
            return window_.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget& window_;
};

QString className(const QWidget& widget)
{
    const char* mangled = typeid(widget).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 ? name.get() : mangled);
}

QString rectText(const QRectF& r)
{
    const QRect i = r.toAlignedRect();
    return QStringLiteral("(%1,%2 %3x%4)").arg(i.x()).arg(i.y()).arg(i.width()).arg(i.height());
}

QString lineText(const QLineF& l)
{
    return QStringLiteral("line (%1,%2)-(%3,%4)").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
}

bool isAncestor(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour most of the text's box shows apart from the text's own: its background. Nothing when
// the text's colour shows nowhere in its box (something else covers it).
std::optional<QRgb> backgroundOf(const QImage& image, const DrawnText& text)
{
    const QRect box = (text.ink & text.allowed).toAlignedRect() & image.rect();
    if (box.isEmpty()) {
        return std::nullopt;
    }
    const QRgb pen = text.pen.rgb() & 0xFFFFFF;
    std::map<QRgb, int> counts;
    bool penShows = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (distance(pixel, pen) <= 24) {
                penShows = true;
            } else {
                ++counts[pixel];
            }
        }
    }
    if (!penShows || counts.empty()) {
        return std::nullopt;
    }
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

uint32_t colourOf(QRgb rgb)
{
    return k6200::rgbColour(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)), static_cast<uint8_t>(qBlue(rgb)));
}

// The window stacked above the widget (a dialog or a list over the page) that hides part of the
// box; none when nothing does.
const QWidget* coveringWidget(const QWidget& widget, const QRectF& box, const QWidget& window)
{
    for (const QWidget* w = &widget; w != nullptr && w != &window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr) {
            break;
        }
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above != nullptr && above->isVisible()
                && QRectF(above->mapTo(&window, QPoint(0, 0)), above->size()).intersects(box)) {
                return above;
            }
        }
    }
    return nullptr;
}

bool onOneLine(const QRectF& a, const QRectF& b)
{
    const double common = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return common >= 0.5 * std::min(a.height(), b.height());
}

// Two texts side by side that a space of their own keeps apart, as a link and the words after it.
bool spacedApart(const DrawnText& a, const DrawnText& b)
{
    const DrawnText& left = a.ink.left() <= b.ink.left() ? a : b;
    const DrawnText& right = &left == &a ? b : a;
    return (!left.text.isEmpty() && left.text.back().isSpace()) || (!right.text.isEmpty() && right.text.front().isSpace());
}

// The empty room between two boxes side by side; negative where they overlap.
double horizontalGap(const QRectF& a, const QRectF& b)
{
    return std::max(a.left(), b.left()) - std::min(a.right(), b.right());
}

// Whether the line shows in the picture beside the text: a line drawn over later (a table's
// background over a grid) or in the colour beneath it frames nothing a person sees.
bool shows(const DrawnLine& drawn, const QRectF& ink, const QImage& image)
{
    const QLineF& l = drawn.line;
    const bool horizontal = l.dy() == 0;
    const double from = horizontal ? std::max(std::min(l.x1(), l.x2()), ink.left()) : std::max(std::min(l.y1(), l.y2()), ink.top());
    const double to = horizontal ? std::min(std::max(l.x1(), l.x2()), ink.right()) : std::min(std::max(l.y1(), l.y2()), ink.bottom());
    constexpr int samples = 9;
    const QRgb pen = drawn.pen.color().rgb() & 0xFFFFFF;
    for (int i = 0; i < samples; ++i) {
        const double along = from + (to - from) * (i + 0.5) / samples;
        const QPointF at = horizontal ? QPointF(along, l.y1()) : QPointF(l.x1(), along);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint pixel(qRound(at.x()) + dx, qRound(at.y()) + dy);
                if (image.rect().contains(pixel) && distance(image.pixel(pixel) & 0xFFFFFF, pen) <= 24) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool isCurve(const DrawnLine& drawn, const Rules& rules)
{
    const uint32_t colour = colourOf(drawn.pen.color().rgb());
    return std::find(rules.curveColours.begin(), rules.curveColours.end(), colour) != rules.curveColours.end();
}

// A line along the foot of a text, within its advance: its underline.
bool isUnderline(const QLineF& l, const std::vector<DrawnText>& texts)
{
    return l.dy() == 0 && std::any_of(texts.begin(), texts.end(), [&l](const DrawnText& text) {
        const QRectF& box = text.line;
        return l.y1() >= box.center().y() && l.y1() <= box.bottom() + 2 && std::min(l.x1(), l.x2()) >= box.left() - 2
            && std::max(l.x1(), l.x2()) <= box.right() + 2;
    });
}

// The frame line or widget edge the text comes closer to than the margin, described; empty when
// it keeps clear of all. Lines through the text are not frames (grid lines, underlines), nor are
// the underlines of other texts.
QString touchedEdge(const DrawnText& text, const std::vector<DrawnText>& texts, const std::vector<DrawnLine>& lines,
    const QImage& image, const QWidget& window, const Rules& rules)
{
    const QRectF& ink = text.ink;
    const double margin = rules.edgeMargin;
    if (margin <= 0) {
        return {};
    }
    if (rules.isFramed && rules.isFramed(*text.widget)) {
        const QRectF own = visibleRect(*text.widget, window);
        if (ink.left() - own.left() < margin || own.right() - ink.right() < margin) {
            return QStringLiteral("edge of ") + rectText(own);
        }
    }
    for (const DrawnLine& drawn : lines) {
        const QLineF& l = drawn.line;
        // Dotted and dashed lines are grid lines, which run behind texts.
        if (!isAncestor(drawn.widget, text.widget) || l.length() <= rules.tickLength || drawn.pen.style() != Qt::SolidLine
            || isCurve(drawn, rules)) {
            continue;
        }
        double gap = -1;
        if (l.dy() == 0 && std::min(l.x1(), l.x2()) < ink.right() && std::max(l.x1(), l.x2()) > ink.left()) {
            gap = l.y1() < ink.center().y() ? ink.top() - l.y1() - 1 : l.y1() - ink.bottom();
        } else if (l.dx() == 0 && std::min(l.y1(), l.y2()) < ink.bottom() && std::max(l.y1(), l.y2()) > ink.top()) {
            gap = l.x1() < ink.center().x() ? ink.left() - l.x1() - 1 : l.x1() - ink.right();
        }
        if (gap >= 0 && gap < margin && !isUnderline(l, texts) && shows(drawn, ink, image)) {
            return QStringLiteral("frame ") + lineText(l);
        }
    }
    return {};
}

// Whether the line shows through the text between its glyphs: a grid, a mark, a cursor, a frame or
// a needle drawn across it. Curves and the edges of drawings, drawn as runs of lines, pass through
// a plot's texts at any slant; a slanted line of its own is a needle. Tick marks are checked on
// their own.
bool crosses(const DrawnLine& drawn, const DrawnText& text, QRgb background, const std::vector<DrawnText>& texts,
    const QImage& image, const Rules& rules)
{
    const QLineF& l = drawn.line;
    const QRectF inner = text.ink.adjusted(1, 1, -1, -1);
    const bool slanted = l.dx() != 0 && l.dy() != 0;
    const bool needle = slanted && drawn.alone && !(rules.drawsFreely && rules.drawsFreely(*drawn.widget));
    if (drawn.pen.style() == Qt::NoPen || (slanted ? !needle : isCurve(drawn, rules)) || l.length() <= rules.tickLength
        || !inner.intersects(QRectF(l.p1(), l.p2()).normalized().adjusted(-1, -1, 1, 1)) || isUnderline(l, texts)) {
        return false;
    }
    const QRgb pen = drawn.pen.color().rgb() & 0xFFFFFF;
    if (distance(pen, background) <= 24) {
        return false;
    }
    // A dotted line shows every other pixel or so: two of its pixels between the glyphs are enough.
    int shown = 0;
    const int steps = static_cast<int>(l.length());
    for (int i = 0; i <= steps && shown < 2; ++i) {
        const QPointF at = l.pointAt(static_cast<double>(i) / steps);
        const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        if (!text.ink.contains(at) || !image.rect().contains(pixel) || text.glyphs.intersects(QRectF(pixel, QSizeF(1, 1)))) {
            continue;
        }
        if (distance(image.pixel(pixel) & 0xFFFFFF, pen) <= 24) {
            ++shown;
        }
    }
    return shown >= 2;
}

// A plain number: digits with an optional sign, decimal point and exponent.
bool isNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[-+\u2212]?\\d+([.,]\\d+)?([eE][-+]?\\d+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

// A number followed by a dash where its unit belongs ("0.0000 -").
bool hasDashForUnit(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QLatin1Char('-')) && isNumber(trimmed.chopped(1));
}

// A text that can name a unit: it has a letter or a sign of its own and reads no value ("f=20 Hz"
// is a read-out, "1.5" a number).
bool namesUnit(const QString& text)
{
    if (text.contains(QLatin1Char('=')) || isNumber(text)) {
        return false;
    }
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() || c == QChar(0xB0) || c == QLatin1Char('%'); });
}

enum class TickSide { None, Below, Left };

// Where the text stands to a tick mark of its widget: below the mark's foot (an X axis label) or
// left of it (a Y axis label).
TickSide tickSide(const DrawnText& text, const std::vector<DrawnLine>& lines, const Rules& rules)
{
    const QRectF& ink = text.ink;
    for (const DrawnLine& drawn : lines) {
        const QLineF& l = drawn.line;
        if (drawn.widget != text.widget || l.length() < 1 || l.length() > rules.tickLength || isCurve(drawn, rules)) {
            continue;
        }
        if (l.dx() == 0 && l.x1() >= ink.left() - 3 && l.x1() <= ink.right() + 3) {
            const double foot = std::max(l.y1(), l.y2());
            if (foot >= text.line.top() - 3 && foot <= ink.top() + 1) {
                return TickSide::Below;
            }
        } else if (l.dy() == 0 && l.y1() >= text.line.top() - 2 && l.y1() <= text.line.bottom() + 2) {
            const double start = std::min(l.x1(), l.x2());
            if (start >= ink.right() - 1 && start <= ink.right() + 4) {
                return TickSide::Left;
            }
        }
    }
    return TickSide::None;
}

bool isLarge(const QFont& font)
{
    const int pixels = QFontInfo(font).pixelSize();
    return pixels >= 24 || (font.bold() && pixels >= 19);
}

// Captions of one kind share one pixel size in the window, and each caption keeps the size it was
// first seen in.
template <typename Add>
void checkCaptionSizes(const std::vector<DrawnText>& texts, const Rules& rules, CaptionSizes* seen, const Add& add)
{
    if (!rules.isCaption) {
        return;
    }
    std::map<int, int> counts;
    for (const DrawnText& text : texts) {
        if (rules.isCaption(*text.widget)) {
            ++counts[QFontInfo(text.font).pixelSize()];
        }
    }
    if (counts.empty()) {
        return;
    }
    const int common = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
    for (const DrawnText& text : texts) {
        if (!rules.isCaption(*text.widget)) {
            continue;
        }
        const int pixels = QFontInfo(text.font).pixelSize();
        if (pixels != common) {
            add(Fault::UnevenSize, text, QStringLiteral("%1 px among captions of %2 px").arg(pixels).arg(common));
        } else if (seen != nullptr) {
            const auto [first, isNew] = seen->emplace(text.text, pixels);
            if (!isNew && first->second != pixels) {
                add(Fault::UnevenSize, text, QStringLiteral("%1 px, elsewhere %2 px").arg(pixels).arg(first->second));
            }
        }
    }
}

// Whether the number stands in a column of numbers under a head that names their unit and nothing
// else (a table of peaks under "Hz" and "mm/s RMS"), each a line or so below the one above.
bool headedByUnit(size_t index, const std::vector<DrawnText>& texts)
{
    const DrawnText* cell = &texts[index];
    for (;;) {
        const DrawnText* above = nullptr;
        for (const DrawnText& other : texts) {
            if (other.widget == cell->widget && other.ink.bottom() <= cell->ink.top() && other.ink.left() < cell->ink.right()
                && other.ink.right() > cell->ink.left() && (above == nullptr || other.ink.bottom() > above->ink.bottom())) {
                above = &other;
            }
        }
        if (above == nullptr || cell->line.top() - above->line.top() > 2 * cell->line.height()) {
            return false;
        }
        if (!isNumber(above->text)) {
            return namesUnit(above->text)
                && std::none_of(above->text.begin(), above->text.end(), [](QChar c) { return c.isDigit(); });
        }
        cell = above;
    }
}

// Every axis of numbers names its unit near it, and every other number its unit beside it. A scale
// under a caption that names its quantity and value ("Shock Factor: 3.8") is named by it: the
// value's text carries the unit, and a ratio has none.
template <typename Add>
void checkUnits(const std::vector<DrawnText>& texts, const std::vector<DrawnLine>& lines, const QWidget& window,
    const Rules& rules, const Add& add)
{
    if (!rules.units) {
        return;
    }
    std::vector<TickSide> sides;
    for (const DrawnText& text : texts) {
        sides.push_back(tickSide(text, lines, rules));
    }
    std::vector<bool> grouped(texts.size(), false);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (sides[i] == TickSide::None || grouped[i]) {
            continue;
        }
        const DrawnText& first = texts[i];
        const bool xAxis = sides[i] == TickSide::Below;
        std::vector<size_t> labels { i };
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& other = texts[j];
            if (!grouped[j] && sides[j] == sides[i] && other.widget == first.widget
                && (xAxis ? std::abs(other.line.top() - first.line.top()) <= 2 : std::abs(other.ink.right() - first.ink.right()) <= 3)) {
                labels.push_back(j);
                grouped[j] = true;
            }
        }
        if (labels.size() < 2 || !std::all_of(labels.begin(), labels.end(), [&](size_t k) { return isNumber(texts[k].text); })) {
            continue;
        }
        QRectF span;
        for (const size_t k : labels) {
            span |= texts[k].ink;
        }
        const double h = first.line.height();
        const bool named = std::any_of(texts.begin(), texts.end(), [&](const DrawnText& unit) {
            if (unit.widget != first.widget || !namesUnit(unit.text) || tickSide(unit, lines, rules) != TickSide::None) {
                return false;
            }
            const double y = unit.ink.center().y();
            if (xAxis && unit.text.contains(QStringLiteral(": ")) && y >= span.top() - 4 * h && y <= span.top()) {
                return true;
            }
            return xAxis ? y >= span.top() - 2 * h && y <= span.bottom() + h
                         : y >= span.top() - h / 2 && y <= span.bottom() + h / 2 && unit.ink.left() < span.right() + 3 * h;
        });
        if (!named) {
            QStringList names;
            for (const size_t k : labels) {
                names << texts[k].text;
            }
            add(Fault::NoUnit, first, (xAxis ? QStringLiteral("X axis ") : QStringLiteral("Y axis ")) + names.join(QLatin1Char(' ')));
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& value = texts[i];
        if (sides[i] != TickSide::None || coveringWidget(*value.widget, value.ink, window) != nullptr) {
            continue;
        }
        if (hasDashForUnit(value.text)) {
            add(Fault::NoUnit, value, QStringLiteral("a dash for its unit"));
            continue;
        }
        if (!isNumber(value.text) || !rules.showsValues || !rules.showsValues(*value.widget)) {
            continue;
        }
        const double near = 1.5 * QFontInfo(value.font).pixelSize();
        const bool beside = std::any_of(texts.begin(), texts.end(), [&](const DrawnText& unit) {
            return namesUnit(unit.text) && onOneLine(unit.ink, value.ink) && unit.ink.left() >= value.ink.right() - 1
                && unit.ink.left() - value.ink.right() < near;
        });
        const bool named = beside || headedByUnit(i, texts);
        if (!named) {
            add(Fault::NoUnit, value, QStringLiteral("no unit beside it"));
        }
    }
}

// Pictures show whole inside their widget and window, unless the user turns and zooms them.
void checkPicturesCut(const std::vector<DrawnPicture>& pictures, const Rules& rules, std::vector<Finding>& findings)
{
    for (const DrawnPicture& picture : pictures) {
        // An outline drawn on the widget's last pixels reaches half a pen past them.
        if (!picture.allowed.adjusted(-1, -1, 1, 1).contains(picture.rect)
            && !(rules.drawsFreely && rules.drawsFreely(*picture.widget))) {
            findings.push_back({ Fault::PictureCut, className(*picture.widget),
                picture.round ? QStringLiteral("round picture") : QStringLiteral("picture"), picture.rect.toAlignedRect(),
                QStringLiteral("outside ") + rectText(picture.allowed) });
        }
    }
}

// A round drawing with a caption centred over, under or in it (a polar diagram, a dial) grows with
// the window as its caption does: its width, divided by the window's scale, keeps the width it
// first had, give or take a tenth.
void checkPictureSizes(const std::vector<DrawnPicture>& pictures, const std::vector<DrawnText>& texts, const Rules& rules,
    PictureSizes* seen, std::vector<Finding>& findings)
{
    if (seen == nullptr || rules.scale <= 0) {
        return;
    }
    for (const DrawnText& text : texts) {
        const double near = 2 * text.line.height();
        const DrawnPicture* widest = nullptr;
        for (const DrawnPicture& picture : pictures) {
            if (picture.round && picture.widget == text.widget && std::abs(picture.rect.center().x() - text.ink.center().x()) <= 3
                && text.line.bottom() >= picture.rect.top() - near && text.line.top() <= picture.rect.bottom() + near
                && (widest == nullptr || picture.rect.width() > widest->rect.width())) {
                widest = &picture;
            }
        }
        // Dots narrower than two lines of the caption mark places on a drawing; they are no drawing.
        if (widest == nullptr || widest->rect.width() < 2 * text.line.height()) {
            continue;
        }
        const double width = widest->rect.width() / rules.scale;
        const auto [first, isNew] = seen->emplace(className(*widest->widget) + QLatin1Char('/') + text.text, width);
        if (!isNew && std::abs(width - first->second) > 0.1 * first->second) {
            findings.push_back({ Fault::UnscaledPicture, className(*widest->widget), QStringLiteral("round picture"),
                widest->rect.toAlignedRect(),
                QStringLiteral("under \"%1\": %2 px at scale 1, elsewhere %3 px").arg(text.text).arg(qRound(width)).arg(qRound(first->second)) });
        }
    }
}

// A list is as tall as its rows: under its last row it keeps no more room than above its first,
// unless whole rows stand empty there.
void checkLists(const std::vector<DrawnText>& texts, const QWidget& window, const Rules& rules, std::vector<Finding>& findings)
{
    if (!rules.isList) {
        return;
    }
    std::map<const QWidget*, std::pair<const DrawnText*, const DrawnText*>> rows;
    for (const DrawnText& text : texts) {
        if (!rules.isList(*text.widget)) {
            continue;
        }
        auto& [first, last] = rows[text.widget];
        if (first == nullptr || text.line.top() < first->line.top()) {
            first = &text;
        }
        if (last == nullptr || text.line.bottom() > last->line.bottom()) {
            last = &text;
        }
    }
    for (const auto& [widget, ends] : rows) {
        const QRectF own = visibleRect(*widget, window);
        const double above = ends.first->line.top() - own.top();
        const double below = own.bottom() - ends.second->line.bottom();
        const double strip = below - above;
        if (strip > 2 && strip < ends.second->line.height()) {
            findings.push_back({ Fault::EmptyStrip, className(*widget), ends.second->text, own.toAlignedRect(),
                QStringLiteral("%1 px under the last row, %2 px above the first").arg(qRound(below)).arg(qRound(above)) });
        }
    }
}

} // namespace

std::string Finding::describe() const
{
    static const char* const names[] = { "clipped", "overlap", "over tick marks", "too small", "low contrast", "crowded",
        "uneven size", "touches edge", "crossed", "without unit", "picture cut", "unscaled picture", "empty strip" };
    return QStringLiteral("%1: %2 \"%3\" at %4 %5")
        .arg(QString::fromLatin1(names[static_cast<int>(fault)]), widget, text, rectText(box), detail)
        .toStdString();
}

std::vector<Finding> check(QWidget& window, const Rules& rules, CaptionSizes* captionSizes, PictureSizes* pictureSizes)
{
    return check(window, window.grab().toImage(), rules, captionSizes, pictureSizes);
}

std::vector<Finding> check(
    QWidget& window, const QImage& image, const Rules& rules, CaptionSizes* captionSizes, PictureSizes* pictureSizes)
{
    RecordingDevice device(window);
    window.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (auto* buffered = dynamic_cast<CWndDoubleBuffer*>(child); buffered != nullptr && buffered->isVisibleTo(&window)) {
            device.engine.recordBuffer(*buffered);
        }
    }
    const std::vector<DrawnText>& texts = device.engine.texts;

    std::vector<Finding> findings;
    const auto add = [&](Fault fault, const DrawnText& text, const QString& detail) {
        findings.push_back({ fault, className(*text.widget), text.text, text.ink.toAlignedRect(), detail });
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& text = texts[i];
        // A glyph may overhang its advance by a pixel or two.
        const bool clipped = !text.allowed.adjusted(-2, -2, 2, 2).contains(text.ink);
        if (clipped) {
            add(Fault::Clipped, text, QStringLiteral("outside ") + rectText(text.allowed));
        }
        const int pixels = QFontInfo(text.font).pixelSize();
        if (pixels < rules.smallestPixels) {
            add(Fault::TooSmall, text, QStringLiteral("%1 px").arg(pixels));
        }
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& other = texts[j];
            if (!isAncestor(text.widget, other.widget) && !isAncestor(other.widget, text.widget)) {
                continue;
            }
            if (text.text == other.text && text.ink == other.ink) {
                continue;
            }
            const QRectF common = text.ink & other.ink;
            if (common.width() >= 2 && common.height() >= 2) {
                add(Fault::Overlap, text, QStringLiteral("and \"%1\"").arg(other.text));
            } else if (rules.wordGap > 0 && onOneLine(text.ink, other.ink) && !spacedApart(text, other)) {
                const double gap = horizontalGap(text.ink, other.ink);
                const int larger = std::max(pixels, QFontInfo(other.font).pixelSize());
                if (gap > -2 && gap < rules.wordGap * larger) {
                    add(Fault::Crowded, text, QStringLiteral("and \"%1\"").arg(other.text));
                }
            }
        }
        if (const QString edge = clipped ? QString() : touchedEdge(text, texts, device.engine.lines, image, window, rules);
            !edge.isEmpty()) {
            add(Fault::TouchesEdge, text, edge);
        }
        const QRectF inner = text.ink.adjusted(1, 1, -1, -1);
        for (const DrawnLine& line : device.engine.lines) {
            const QLineF& l = line.line;
            const bool axisParallel = l.dx() == 0 || l.dy() == 0;
            if (line.widget == text.widget && axisParallel && l.length() >= 1 && l.length() <= rules.tickLength
                && inner.intersects(QRectF(l.p1(), l.p2()).normalized().adjusted(0, 0, 1, 1))) {
                add(Fault::OverTicks, text, QString());
                break;
            }
        }
        const bool exempt = std::find(rules.contrastExempt.begin(), rules.contrastExempt.end(), colourOf(text.pen.rgb()))
            != rules.contrastExempt.end();
        std::optional<QRgb> background;
        if (coveringWidget(*text.widget, text.ink, window) == nullptr) {
            background = backgroundOf(image, text);
        }
        if (background && !exempt) {
            const double ratio = contrastRatio(colourOf(text.pen.rgb()), colourOf(*background));
            if (ratio < (isLarge(text.font) ? rules.largeContrast : rules.contrast)) {
                add(Fault::LowContrast, text,
                    QStringLiteral("%1:1, #%2 on #%3")
                        .arg(ratio, 0, 'f', 1)
                        .arg(text.pen.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .arg(*background, 6, 16, QLatin1Char('0')));
            }
        }
        for (const DrawnLine& line : device.engine.lines) {
            if (background && !clipped && (isAncestor(line.widget, text.widget) || isAncestor(text.widget, line.widget))
                && crosses(line, text, *background, texts, image, rules)) {
                add(Fault::Crossed, text, lineText(line.line));
                break;
            }
        }
    }
    checkCaptionSizes(texts, rules, captionSizes, add);
    checkUnits(texts, device.engine.lines, window, rules, add);
    checkPicturesCut(device.engine.pictures, rules, findings);
    checkPictureSizes(device.engine.pictures, texts, rules, pictureSizes, findings);
    checkLists(texts, window, rules, findings);
    return findings;
}

} // namespace layoutcheck
