/*
 * Draws a fixed board of level icons, an ISO zone icon and a pie from the figures that a
 * MoravReadout takes from the result buffer. setup loads and tints the pictures, binds the readout
 * to the current buffer and sets its units; layout places the icons and then derives the colour
 * squares and the pie from their positions. Drawing is split in two: draw writes the texts on the
 * Canvas, while drawBuffer paints the icons, squares and pie with a QPainter. Both read
 * statusText_, so recompute has to run before them when the data changes.
 */
#include "graph/CGraphMorav.h"

#include <QBrush>
#include <QPainter>

#include "core/buffer/DataBufferMorav.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/Unit.h"
#include "graph/model/CellGrid.h"
#include "graph/model/GraphNotice.h"
#include "platform/FsPath.h"
#include "signal/morav/MoravReadout.h"
#include "text/sections/MoravTexts.h"
#include "ui/drawing/StatusIcons.h"
#include "ui/model/PageMetrics.h"
#include "ui/pictures/BitmapImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// The values index Parts::pictures, and loadPictures uses that same index for the path table's
// faultSourcePictures, so the three orders have to change together.
enum Picture { Unbalance, Looseness, Misalignment, Other, Bearing, Motor, Iso };

} // namespace

struct CGraphMorav::Parts {
    DisplayIconBars levelMotor, levelBearing;
    DisplayIconBars levelUnbalance, levelLooseness, levelMisalignment, levelOther;
    DisplayIconIso isoDisplay, isoDisplayTall;
    PieChart distributionPie;
    // unbalance, looseness, misalignment, other, bearing, motor, iso
    std::array<BitmapImage, 7> pictures;
    // One brush per pie share in the order unbalance, looseness, other, misalignment. That is the
    // order of legends_ and of the pie values too, and it differs from the picture order, where
    // misalignment comes before other.
    std::array<QBrush, 4> brushes { QBrush(QColor(241, 143, 78)), QBrush(QColor(97, 86, 157)),
        QBrush(QColor(149, 149, 149)), QBrush(QColor(234, 105, 160)) };
};

CGraphMorav::CGraphMorav()
    : parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    heightClass_ = 4;
    // The casts give the braced list one element type; bar and ISO displays mixed would not
    // deduce.
    for (DisplayIcon* display : { static_cast<DisplayIcon*>(&p.levelMotor), static_cast<DisplayIcon*>(&p.levelBearing),
             static_cast<DisplayIcon*>(&p.levelUnbalance), static_cast<DisplayIcon*>(&p.levelLooseness),
             static_cast<DisplayIcon*>(&p.levelMisalignment), static_cast<DisplayIcon*>(&p.levelOther),
             static_cast<DisplayIcon*>(&p.isoDisplay), static_cast<DisplayIcon*>(&p.isoDisplayTall) })
        display->setSelected(true);
    // The pie is given addresses inside Parts, which stay valid because parts_ holds it on the
    // heap for the life of the graph.
    p.distributionPie.setBrushes({ &p.brushes[0], &p.brushes[1], &p.brushes[2], &p.brushes[3] });
}

// Defined here, where Parts and MoravReadout are complete types, as the unique_ptr members need
// for deletion.
CGraphMorav::~CGraphMorav() = default;

void CGraphMorav::loadPictures()
{
    Parts& p = *parts_;
    const uint32_t colour = GuiResources::instance().scheme().channel(0);
    const auto& paths = k6200::PathTable::current().faultSourcePictures;
    // A file is read just while its bitmap is empty, so repeated setups do not reload it, and a
    // picture that is still empty gets another try. Recolouring runs when the scheme's channel 0
    // colour differs from the one last applied.
    for (size_t i = 0; i < p.pictures.size(); ++i) {
        if (p.pictures[i].isEmpty() && !paths[i].empty())
            p.pictures[i].loadBmp(platform::fsPath(paths[i]));
        if (colour != pictureColour_ && !p.pictures[i].isEmpty())
            p.pictures[i].recolour(0, colour);
    }
    // Stored after the loop, so that all pictures are compared with the old colour; stored inside
    // it, the first picture would keep the others from being recoloured.
    pictureColour_ = colour;
    p.levelUnbalance.setPicture(&p.pictures[Unbalance]);
    p.levelLooseness.setPicture(&p.pictures[Looseness]);
    p.levelMisalignment.setPicture(&p.pictures[Misalignment]);
    p.levelOther.setPicture(&p.pictures[Other]);
    p.levelBearing.setPicture(&p.pictures[Bearing]);
    p.levelMotor.setPicture(&p.pictures[Motor]);
    p.isoDisplay.setPicture(&p.pictures[Iso]);
    p.isoDisplayTall.setPicture(&p.pictures[Iso]);
}

void CGraphMorav::setup()
{
    CGraph::setup();
    loadPictures();
    // A missing buffer or one of another type gives null here. readout_ is then null as well, and
    // drawBuffer stops after the base class part.
    auto* buffer = dynamic_cast<k6200::DataBufferMorav*>(dataBuffer());
    readout_ = buffer ? std::make_unique<MoravReadout>(*buffer) : nullptr;
    if (!readout_)
        return;
    const k6200::Unit acceleration(k6200::UnitG);
    const k6200::Unit velocity = GlobalSettings::live().unitsType == 1
        ? k6200::Unit(k6200::UnitInchPerSecond)
        : k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    readout_->setAccelerationUnit(&acceleration, nullptr);
    readout_->setVelocityUnit(&velocity, nullptr);
}

void CGraphMorav::recompute()
{
    if (!hasData()) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        return;
    }
    updateSpeedText();
    updateStatusText();
}

void CGraphMorav::layout(int left, int right, int top, int bottom, int)
{
    if (framed_) {
        left += 1;
        right -= 1;
        bottom -= 1;
    }
    textPlot.setRect(textMeasure(), { left, top, right, bottom }, 1, false);
    Parts& p = *parts_;
    const int fontHeight = GuiResources::instance().fontHeight(GuiFont::Graph);
    const int h0 = std::max(PageMetrics::current().graphHeights[0], 3 * fontHeight);
    CellGrid row(left, top, right, top + h0);
    row.split(1, 3, 1, 1);
    // PixelRect excludes its right and bottom edge, while a QRect built from two points includes
    // both. A rect from 0 to 10 therefore becomes the points 0 and 9, still 10 pixels wide.
    const auto qrect
        = [](const PixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); };
    p.levelMotor.layoutWithText(qrect(row.cellRect(0, 0)), true);
    p.levelBearing.layoutWithText(qrect(row.cellRect(0, 1)), true);
    const PixelRect third = row.cellRect(0, 2);
    p.isoDisplay.layout(qrect(third));
    // One text line taller than the plain ISO display. The rows below start from this bottom edge,
    // so they clear whichever of the two is drawn.
    const PixelRect tall { third.left, third.top, third.right, third.bottom + fontHeight };
    p.isoDisplayTall.layout(qrect(tall));
    const int w = third.width() * 4 / 5;
    // The corner rows take at most half the room below the top row.
    const int g = std::max(fontHeight, std::min(h0, (bottom - tall.bottom - 15) / 4));
    // With h0 60, a font height of 16, tall.bottom 76 and bottom 300, g is min(60, 209 / 4) = 52.
    // The upper icons then span 81 to 185 and the lower ones 191 to 295, so the two rows do not
    // meet.
    const int y0 = tall.bottom + 5;
    p.levelUnbalance.layoutWithText(QRect(QPoint(left + 5, y0), QPoint(left + 5 + w, y0 + 2 * g)), true);
    p.levelLooseness.layoutWithText(
        QRect(QPoint(left + 5, bottom - 2 * g - 5), QPoint(left + 5 + w, bottom - 5)), true);
    p.levelMisalignment.layoutWithText(QRect(QPoint(right - w - 5, y0), QPoint(right - 5, y0 + 2 * g)), true);
    p.levelOther.layoutWithText(QRect(QPoint(right - w - 5, bottom - 2 * g - 5), QPoint(right - 5, bottom - 5)), true);
    const int s = g * 16 / 10;
    // Places a legend square 8 pixels from the icon on its inner side, centred on its height. It
    // reads the icon's rect, so the icons must be laid out first.
    const auto square = [&](const DisplayIconBars& d, bool leftSide) {
        const int middle = d.rect().center().y();
        const int x = leftSide ? d.rect().right() + 8 : d.rect().left() - 8 - s;
        return QRect(x, middle - s / 2, s, s);
    };
    legends_ = { square(p.levelUnbalance, true), square(p.levelLooseness, true), square(p.levelOther, false),
        square(p.levelMisalignment, false) };
    // Fills the width between the left and right squares and leaves one text line free at the
    // bottom for the caption that draw writes there.
    pieRect_ = QRect(QPoint(left + 5 + w + s + 8, y0), QPoint(right - w - s - 13, bottom - 5 - fontHeight));
    p.distributionPie.setRect(pieRect_);
}

void CGraphMorav::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    // drawBuffer makes the same test, so the notice is not painted over by icons. An unframed
    // graph without data still shows its board, with empty values.
    if (!hasData() && framed_) {
        drawNotice(canvas, textPlot, noDataText(subtitle_), L"", scheme[ColourScheme::TextNotSelected]);
        return;
    }
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.text((pieRect_.left() + pieRect_.right()) / 2, pieRect_.bottom() + 1, MoravTexts.PercentDistribution.str(),
        TextAlign::HCentre | TextAlign::Top);
    if (!statusText_.empty()) {
        canvas.setFont(GraphFont::Readout);
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        textPlot.drawTextLineRight(canvas, statusText_, 0);
    }
}

void CGraphMorav::drawBuffer(QPainter& painter)
{
    CGraph::drawBuffer(painter);
    if ((!hasData() && framed_) || !readout_)
        return;
    Parts& p = *parts_;
    const MoravDistribution d = hasData() ? readout_->distribution() : MoravDistribution {};
    // The values must follow the brush order, or a share would take the colour of another source.
    p.distributionPie.setValues({ d.unbalance, d.looseness, d.other, d.misalignment });
    p.distributionPie.draw(painter);
    for (size_t i = 0; i < legends_.size(); ++i)
        painter.fillRect(legends_[i], p.brushes[i]);
    // The segments come as motor, bearing, unbalance, misalignment, looseness, other, which is
    // neither the pie order nor the picture order. Without data they are all zero.
    const std::array<int, 6> segments = hasData() ? readout_->segments() : std::array<int, 6> {};
    painter.setPen(toQColor(GuiResources::instance().scheme().channel(0)));
    p.levelMotor.draw(painter, hasData() ? readout_->velocityText() : std::wstring(), segments[0]);
    p.levelBearing.draw(painter, hasData() ? readout_->accelerationText() : std::wstring(), segments[1]);
    p.levelUnbalance.draw(painter, L"", segments[2]);
    p.levelMisalignment.draw(painter, L"", segments[3]);
    p.levelLooseness.draw(painter, L"", segments[4]);
    p.levelOther.draw(painter, L"", segments[5]);
    // layout has placed both variants, so a status text appearing or going away needs no new
    // layout.
    const DisplayIconIso& iso = statusText_.empty() ? p.isoDisplay : p.isoDisplayTall;
    iso.draw(painter, hasData() ? readout_->isoClass() : std::wstring(),
        hasData() ? readout_->isoZoneLimitText() : std::wstring(), hasData() ? readout_->isoZone() : 0);
}
