/*
 * Paints a picture beside a bar meter into the widget's off-screen buffer. drawBuffer renders the
 * whole widget, while drawPicture and drawMeter repaint just their own rect and request an update
 * of it. The setters in the header store values without painting, so a caller follows them with
 * one of these two calls to make the change show.
 */
#include "graph/CGraphOil.h"

#include <QPainter>

#include <filesystem>

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// The metafiles the path table names are SVG drawings here, beside the named file.
std::filesystem::path drawingOf(const std::wstring& metafile)
{
    return std::filesystem::path(platform::fsPath(metafile)).replace_extension(".svg");
}

} // namespace

CGraphOil::CGraphOil(QWidget* parent)
    : CWndDoubleBuffer(parent)
{
}

void CGraphOil::loadPictures()
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    // Cleared first, because add appends and a second call would otherwise double the frames.
    green_.clear();
    yellow_.clear();
    red_.clear();
    green_.add(drawingOf(paths.oilerGreenPicture));
    for (const std::wstring& p : paths.oilerYellowPictures)
        yellow_.add(drawingOf(p));
    for (const std::wstring& p : paths.oilerRedPictures)
        red_.add(drawingOf(p));
}

void CGraphOil::onResize(int cx, int cy)
{
    // Inside a 3 pixel border the picture is as high as the widget allows and 4:3 wide. With cy =
    // 200 it is 194 high and (800 - 24) / 3 = 258 wide, from x 3 to 260; the meter starts at 264.
    pictureRect_ = QRect(QPoint(3, 3), QPoint(3 + (4 * cy - 24) / 3 - 1, cy - 4));
    meterRect_ = QRect(QPoint(pictureRect_.right() + 4, 3), QPoint(cx - 4, cy - 4));
    redraw();
}

void CGraphOil::paintPicture(QPainter& painter, int frame) const
{
    // Clears the previous frame; with no set chosen, or an empty list, just this background
    // remains.
    painter.fillRect(pictureRect_, toQColor(GuiResources::instance().scheme()[ColourScheme::Background]));
    const EmfImageList* list = set_ == OilPictureSet::Green ? &green_
        : set_ == OilPictureSet::Yellow                     ? &yellow_
        : set_ == OilPictureSet::Red                        ? &red_
                                                            : nullptr;
    if (list && list->size() > 0)
        list->play(painter, pictureRect_, static_cast<size_t>(frame));
}

void CGraphOil::paintMeter(QPainter& painter) const
{
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(meterRect_, toQColor(gui.scheme()[ColourScheme::Background]));
    // The meter geometry uses exclusive right and bottom edges, so one is added to QRect's
    // inclusive ones.
    const PixelRect meter { meterRect_.left(), meterRect_.top(), meterRect_.right() + 1, meterRect_.bottom() + 1 };
    const int lit = litOilBars(value_);
    for (int i = 0; i < oilMeterBars; ++i) {
        const PixelRect bar = oilBar(meter, i);
        // Taking 2 from the right edge, not 1, leaves a one pixel gap after each bar.
        const QRect box(QPoint(bar.left, bar.top), QPoint(bar.right - 2, bar.bottom - 1));
        if (i < lit)
            painter.fillRect(box, toQColor(gui.levelColour(low_ ? 0 : i)));
        else
            painter.fillRect(box, gui.brush(GraphBrush::Off));
    }
}

void CGraphOil::drawPicture(int frame)
{
    // Before its first layout there is nothing to draw into; the first paint draws it all.
    if (buffer().isNull())
        return;
    QPainter painter(&buffer());
    paintPicture(painter, frame);
    update(pictureRect_);
}

void CGraphOil::drawMeter()
{
    if (buffer().isNull())
        return;
    QPainter painter(&buffer());
    paintMeter(painter);
    update(meterRect_);
}

void CGraphOil::drawBuffer(QPainter& painter)
{
    const GuiResources& gui = GuiResources::instance();
    painter.fillRect(rect(), toQColor(gui.scheme()[ColourScheme::Background]));
    const QBrush& frame = gui.brush(GraphBrush::Frame);
    painter.fillRect(0, 0, width(), 3, frame);
    painter.fillRect(0, height() - 3, width(), 3, frame);
    painter.fillRect(0, 0, 3, height(), frame);
    painter.fillRect(width() - 3, 0, 3, height(), frame);
    paintMeter(painter);
    // A full repaint goes back to frame 0; an animation moves on with its next drawPicture call.
    paintPicture(painter, 0);
}
