/*
 * Shows the mesh and turns changes into repaints. The state lives in view_, which computes a scene
 * of plain points and lines; the widget forwards each change to it and paintEvent draws the scene.
 * Setters and camera moves request a repaint each time, selection steps only when the view reports
 * a change. Two timers add to this: one advances the shape while it is animated, the other toggles
 * the blinking for as long as the widget lives.
 */
#include "module/wex/page/WexWindow.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include "ui/model/ColourScheme.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int animationMs = 50;
// One toggle per tick, so a full on-off cycle takes half a second.
constexpr int blinkMs = 250;

QPointF at(const WexScene::Point& p)
{
    // The points land on whole pixels as the view always placed them: truncated toward zero.
    return QPointF(static_cast<int>(p.x), static_cast<int>(p.y));
}

void dot(QPainter& painter, const WexScene::Point& p, double radius)
{
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const int r = static_cast<int>(radius);
    // A QRect made from two points includes both, so the dot is centred on its pixel: x 10 with
    // radius 3 covers columns 7 to 13.
    painter.drawEllipse(QRect(QPoint(x - r, y - r), QPoint(x + r, y + r)));
}

// Beyond the line's end, on the side it points to, so that the label never lies on its own line.
void label(QPainter& painter, const WexScene::Point& from, const WexScene::Point& end, const std::wstring& text)
{
    const QString shown = QString::fromStdWString(text);
    const QFontMetricsF metrics(painter.font());
    // Text is placed by its left end, so a label on the left is moved back by its own width: an
    // end at 100 and a text 30 wide start it at 68, leaving 2 pixels free.
    const double x = end.x >= from.x ? end.x + 2 : end.x - 2 - metrics.horizontalAdvance(shown);
    // The y given to drawText is the baseline; descent or ascent is added so that the gap of 2 is
    // kept from the text's edge.
    const double y = end.y <= from.y ? end.y - 2 - metrics.descent() : end.y + 2 + metrics.ascent();
    // Kept inside the view: an arrow near its edge would push its label out.
    const double width = painter.device()->width();
    const double height = painter.device()->height();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow; in a view narrower than the text the label starts at 0.
    painter.drawText(QPointF(std::clamp(x, 0.0, std::max(0.0, width - metrics.horizontalAdvance(shown))),
                         std::clamp(y, metrics.ascent(), std::max(metrics.ascent(), height - metrics.descent()))),
        shown);
}

} // namespace

WexWindow::WexWindow(QWidget* parent, const QRect& area)
    : QWidget(parent)
{
    setGeometry(area);
    view_.setAxesScale(GuiResources::instance().layout().scale);
    view_.resize(area.width(), area.height());
    blinkTimer_ = startTimer(blinkMs);
    show();
}

void WexWindow::setMesh(std::wstring_view path)
{
    WexMesh mesh;
    // Read into a local mesh, so if reading throws, the mesh on display stays as it was.
    readMeshFile(mesh, path);
    setMesh(mesh);
}

void WexWindow::setMesh(const WexMesh& mesh)
{
    view_.setMesh(mesh);
    update();
}

void WexWindow::setDeflection(const WexDeflection& deflection)
{
    view_.setDeflection(deflection);
    update();
}

void WexWindow::setMeasured(const std::set<int>& measured)
{
    view_.setMeasured(measured);
    update();
}

void WexWindow::setReference(int number)
{
    view_.setReference(number);
    update();
}

void WexWindow::setShowNumbers(bool show)
{
    view_.setShowNumbers(show);
    update();
}

void WexWindow::setShowDirections(bool show)
{
    view_.setShowDirections(show);
    update();
}

void WexWindow::setHideMeasured(bool hide)
{
    view_.setHideMeasured(hide);
    update();
}

void WexWindow::startAnimation()
{
    if (animationTimer_ != 0) {
        // Without this a second start would leave the former timer firing under an id no longer
        // kept, and nothing could stop it.
        killTimer(animationTimer_);
    }
    animationTimer_ = startTimer(animationMs);
}

void WexWindow::stopAnimation()
{
    if (animationTimer_ != 0) {
        killTimer(animationTimer_);
    }
    // Qt's timer ids are never 0, so 0 stands for no animation, and timerEvent cannot match it by
    // mistake.
    animationTimer_ = 0;
    view_.resetTime();
    update();
}

void WexWindow::rotate(double azimuth, double elevation)
{
    view_.rotate(azimuth, elevation);
    update();
}

void WexWindow::shift(double dx, double dy)
{
    view_.shift(dx, dy);
    update();
}

void WexWindow::zoom(double factor)
{
    view_.zoom(factor);
    update();
}

void WexWindow::fitToWindow()
{
    view_.fitToWindow();
    update();
}

// Passes the view's answer on, so the caller learns whether the selection moved.
bool WexWindow::redrawIf(bool changed)
{
    if (changed) {
        update();
    }
    return changed;
}

bool WexWindow::selectDirection(int number)
{
    return redrawIf(view_.selectDirection(number));
}

bool WexWindow::nextDirection()
{
    return redrawIf(view_.nextDirection());
}

bool WexWindow::previousDirection()
{
    return redrawIf(view_.previousDirection());
}

bool WexWindow::nextVertex()
{
    return redrawIf(view_.nextVertex());
}

bool WexWindow::previousVertex()
{
    return redrawIf(view_.previousVertex());
}

bool WexWindow::selectCursorVertex()
{
    return redrawIf(view_.selectCursorVertex());
}

void WexWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == animationTimer_) {
        view_.tick();
    } else if (event->timerId() == blinkTimer_) {
        view_.toggleBlink();
    } else {
        return;
    }
    update();
}

void WexWindow::resizeEvent(QResizeEvent* event)
{
    view_.setAxesScale(GuiResources::instance().layout().scale);
    // No update() is needed, since Qt repaints a widget after its size has changed.
    view_.resize(event->size().width(), event->size().height());
}

void WexWindow::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    const ColourScheme& scheme = resources.scheme();
    const auto colour = [&](ColourScheme::Wex key) { return toQColor(scheme.wex[key]); };
    // Indexed by the arrow's role in drawArrow, so the order here must match that enumeration.
    const QColor dirColours[] = { colour(ColourScheme::Dirs), colour(ColourScheme::MeasuredDirs),
        colour(ColourScheme::SelectedDirs) };
    // Taken once, so everything in this paint shows the same moment of the animation.
    const WexScene scene = view_.scene(isAnimating());

    QPainter painter(this);
    painter.setFont(resources.font(GuiFont::Dialog));
    painter.fillRect(rect(), toQColor(scheme.graph[ColourScheme::Background]));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(ColourScheme::Vertices));
    // The drawing order decides what covers what: plain vertices lie under edges, arrows and axes,
    // while the selected vertices, the selected arrow and the cursor ring come last and stay
    // visible.
    for (const WexScene::Point& p : scene.vertices) {
        dot(painter, p, WexView::vertexRadius);
    }
    painter.setPen(QPen(colour(ColourScheme::Edges), 1));
    for (const WexScene::Segment& edge : scene.edges) {
        painter.drawLine(at(edge.from), at(edge.to));
    }
    const auto drawArrow = [&](const WexScene::Arrow& arrow) {
        const QColor& c = dirColours[static_cast<int>(arrow.role)];
        painter.setPen(QPen(c, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(at(arrow.line.from), at(arrow.line.to));
        if (!arrow.label.empty()) {
            label(painter, arrow.line.from, arrow.line.to, arrow.label);
        }
    };
    for (const WexScene::Arrow& arrow : scene.arrows) {
        drawArrow(arrow);
    }
    painter.setPen(QPen(colour(ColourScheme::WexAxes), 1, Qt::SolidLine, Qt::FlatCap));
    for (const WexScene::Axis& axis : scene.axes) {
        painter.drawLine(at(axis.line.from), at(axis.line.to));
        label(painter, axis.line.from, axis.line.to, axis.label);
    }
    // The axes left a pen set, which would outline the dots and make them larger.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(ColourScheme::SelectedVertices));
    for (const WexScene::Point& p : scene.selectedVertices) {
        dot(painter, p, WexView::selectedVertexRadius);
    }
    for (const WexScene::Arrow& arrow : scene.selectedArrow) {
        drawArrow(arrow);
    }
    if (scene.cursorRing) {
        painter.setPen(QPen(colour(ColourScheme::SuggestedVertices), 2));
        // Unfilled, so that the vertex inside the ring still shows.
        painter.setBrush(Qt::NoBrush);
        dot(painter, scene.cursor, WexView::cursorRingRadius);
    }
}
