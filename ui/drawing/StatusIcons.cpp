/*
 * Lays out and paints status pictures, level meters, ISO zone discs and pie charts. Layout methods
 * turn the given rectangle into stored parts, and the draw methods only read these, so layout must
 * come before drawing. The icon classes build on each other: DisplayObject sets the inner
 * rectangle, DisplayIcon puts the picture square at its left, and the derived icons use the space
 * to the right of that square. Colours and most fonts come from GuiResources.
 */
#include "ui/drawing/StatusIcons.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "ui/pictures/BitmapImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

constexpr int barCount = 20;
// Used both for the margin that layout leaves and for the frame that draw puts there; the two must
// agree, or the frame would cover the picture.
constexpr int selectionInset = 3;
constexpr int pictureGap = 2;
constexpr double smallestSlice = 0.026179938779914945; // 1.5 degrees

} // namespace

void DisplayObject::layout(const QRect& rect)
{
    rect_ = inner_ = rect;
    if (selected_) {
        inner_.adjust(selectionInset, selectionInset, -selectionInset, -selectionInset);
    }
}

// The flag must change before layout, which reads it. The call is virtual, so a DisplayIconIso
// moves its disc as well.
void DisplayIcon::setSelected(bool selected)
{
    if (selected != selected_) {
        selected_ = selected;
        layout(rect_);
    }
}

void DisplayIcon::layout(const QRect& rect)
{
    DisplayObject::layout(rect);
    // At most half the width goes to the picture, which leaves the rest for texts and meter. The
    // picture is not enlarged: in an inner area of 200 by 80, a picture of 64 by 48 gets a square
    // with side 48.
    int side = std::min(inner_.width() / 2, inner_.height());
    if (picture_ != nullptr && !picture_->isEmpty()) {
        const QSize size = picture_->size();
        side = std::min({ side, size.width(), size.height() });
    }
    square_ = QRect(inner_.topLeft(), QSize(side, side));
}

void DisplayIcon::draw(QPainter& painter) const
{
    if (selected_) {
        const QColor frame = toQColor(GuiResources::instance().scheme()[ColourScheme::GraphNotSelected]);
        painter.fillRect(QRect(rect_.left(), rect_.top(), rect_.width(), selectionInset), frame);
        // QRect's bottom() and right() name the last pixel inside, hence the + 1 here and for the
        // right strip.
        painter.fillRect(QRect(rect_.left(), rect_.bottom() + 1 - selectionInset, rect_.width(), selectionInset), frame);
        painter.fillRect(QRect(rect_.left(), rect_.top(), selectionInset, rect_.height()), frame);
        painter.fillRect(QRect(rect_.right() + 1 - selectionInset, rect_.top(), selectionInset, rect_.height()), frame);
    }
    if (picture_ != nullptr) {
        picture_->drawTransparent(painter, square_, 0);
    }
}

// Splits the rectangle into 20 steps and keeps the pixels left over, which go one each to the
// first bars. A width of 110 gives a step width of 4 and a remainder of 10: ten bars of 5 and ten
// of 4 pixels, each followed by a gap of 1, fill the 110.
void LevelBars::setRect(const QRect& rect)
{
    rect_ = rect;
    stepWidth_ = rect.width() / barCount - 1;
    widthRemainder_ = rect.width() % barCount;
    stepHeight_ = rect.height() / barCount;
    heightRemainder_ = rect.height() % barCount;
}

QRect LevelBars::bar(int i) const
{
    int left = rect_.left();
    // The bars differ in width, so the left edge is the sum of those before it, with their gaps.
    for (int k = 0; k < i; ++k) {
        left += stepWidth_ + (k < widthRemainder_ ? 1 : 0) + 1;
    }
    const int width = stepWidth_ + (i < widthRemainder_ ? 1 : 0);
    // The remainder raises the first bars by one more pixel each. At a height of 50, bar 0 is 3
    // high, bar 9 is 30 and bar 19 the full 50.
    const int height = (i + 1) * stepHeight_ + std::min(i + 1, heightRemainder_);
    return QRect(left, rect_.bottom() + 1 - height, width, height).intersected(rect_);
}

void LevelBars::draw(QPainter& painter, int lit) const
{
    const GuiResources& resources = GuiResources::instance();
    for (int i = 0; i < barCount; ++i) {
        painter.fillRect(bar(i), i < lit ? QBrush(toQColor(resources.levelColour(i))) : resources.brush(GraphBrush::Off));
    }
}

// The picture square has to be laid out first, as the text line and the meter both start at its
// right edge.
void DisplayIconBars::layoutWithText(const QRect& rect, bool textOnTop)
{
    DisplayIcon::layout(rect);
    const int line = QFontMetrics(GuiResources::instance().setFont(FontSetKind::Arial, 2)).height();
    textRect_ = QRect(QPoint(square_.right() + 1, inner_.top()), QPoint(inner_.right(), inner_.top() + line - 1));
    // The meter stands beside the picture, never under it.
    QRect barsRect = inner_;
    barsRect.setLeft(square_.right() + 1 + pictureGap);
    if (textOnTop) {
        barsRect.setTop(barsRect.top() + line);
    }
    bars_.setRect(barsRect);
}

void DisplayIconBars::draw(QPainter& painter, std::wstring_view text, int lit) const
{
    DisplayIcon::draw(painter);
    if (!text.empty()) {
        drawTextInBoxSized(painter, text, textRect_, 2, Qt::AlignCenter);
    }
    // Drawn after the text, so where layoutWithText was told to leave no line for the text, the
    // bars lie over it.
    bars_.draw(painter, lit);
}

void DisplayIconIso::layout(const QRect& rect)
{
    DisplayIcon::layout(rect);
    // The radius is one line of the graph font, or half the inner height when the disc would not
    // fit. The disc stands one radius to the right of the picture.
    int r = QFontMetrics(GuiResources::instance().font(GuiFont::Graph)).height();
    if (inner_.height() < 2 * r) {
        r = inner_.height() / 2;
    }
    const int centreY = inner_.top() + inner_.height() / 2;
    disc_ = QRect(square_.right() + 1 + r, centreY - r, 2 * r, 2 * r);
}

void DisplayIconIso::draw(QPainter& painter, std::wstring_view first, std::wstring_view second, int zone) const
{
    DisplayIcon::draw(painter);
    const GuiResources& resources = GuiResources::instance();
    painter.save();
    const QFont& font = resources.font(GuiFont::Graph);
    painter.setFont(font);
    const int line = QFontMetrics(font).height();
    QRect area = inner_;
    const int flags = Qt::AlignRight | Qt::TextSingleLine;
    // Lines are dropped as the height shrinks. With a line of 15, the heading needs more than 45
    // pixels; from 45 down to 30 both texts remain, and below that only the second, unless it is
    // empty.
    if (3 * line < area.height()) {
        painter.drawText(area, flags | Qt::AlignTop, QStringLiteral("ISO 10816"));
        area.setTop(area.top() + line);
    }
    if (2 * line <= area.height() || second.empty()) {
        painter.drawText(area, flags | Qt::AlignTop, qText(first));
    }
    painter.drawText(area, flags | Qt::AlignBottom, qText(second));
    if (zone != 0) {
        // A and B share the green, so only the letter tells them apart.
        const FixedColour colour = zone == 3 ? FixedColour::BrightYellow
            : zone == 4                      ? FixedColour::Red
                                             : FixedColour::BrightGreen;
        const QChar letter = zone == 2 ? QChar('B') : zone == 3 ? QChar('C') : zone == 4 ? QChar('D') : QChar('A');
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(resources.colour(colour)));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(disc_);
        painter.setFont(resources.font(GuiFont::SmallBold));
        painter.setPen(toQColor(resources.scheme()[ColourScheme::SemaphoreNotice]));
        painter.drawText(disc_, Qt::AlignCenter | Qt::TextSingleLine, QString(letter));
    }
    // Gives the caller back its pen, brush, font and render hints.
    painter.restore();
}

// The circle is as large as the shorter side allows and stays centred in the rectangle.
void PieChart::setRect(const QRect& rect)
{
    const int side = std::min(rect.width(), rect.height());
    const QPoint centre = rect.center();
    square_ = QRect(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void PieChart::setValues(const std::vector<double>& values)
{
    angles_.clear();
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    // An empty list or a zero sum leaves no angles, which avoids the division by zero; draw then
    // shows just the background circle.
    if (sum == 0.0) {
        return;
    }
    for (double v : values) {
        // The shares make up a full turn: values 1 and 3 give a quarter and three quarters of the
        // circle.
        angles_.push_back(v * 2.0 * std::numbers::pi / sum);
    }
}

void PieChart::draw(QPainter& painter) const
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    painter.save();
    painter.setBrush(toQColor(scheme[ColourScheme::Background]));
    painter.setPen(QPen(toQColor(scheme[ColourScheme::Cursor]), 1));
    painter.drawEllipse(square_);
    // Runs from the top, at 90 degrees, one full turn to 450 degrees.
    double start = std::numbers::pi / 2.0;
    const double end = 5.0 * std::numbers::pi / 2.0;
    for (size_t i = 0; i < angles_.size(); ++i) {
        // start is not moved on, so the next wedge takes the room of a skipped share. If the last
        // one is skipped, the wedge before it already reaches the top.
        if (angles_[i] < smallestSlice) {
            continue;
        }
        // Rounding can bring start to the end early, where the span would be zero or negative.
        if (start >= end) {
            break;
        }
        // Brushes go by the index of the value, so a skipped share does not shift the colours of
        // later ones. Without a brush the one set before stays in use.
        if (i < brushes_.size() && brushes_[i] != nullptr) {
            painter.setBrush(*brushes_[i]);
        }
        // From the radius at start counter-clockwise around to the top.
        const int startAngle = static_cast<int>(std::lround(start * 180.0 / std::numbers::pi * 16.0));
        // Each wedge reaches to the top and the next one paints over its surplus, so rounding
        // leaves no gap between or after them.
        const int span = static_cast<int>(std::lround((end - start) * 180.0 / std::numbers::pi * 16.0));
        painter.drawPie(square_, startAngle, span);
        start += angles_[i];
    }
    painter.restore();
}
