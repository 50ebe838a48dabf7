/*
 * Shows a grid of dials, painting for each a picture, a needle, two lines of text and the value
 * below. The values are stored by the setters, while the needle positions advance inside the
 * drawing itself, one step per repaint. A resize loads the picture and then places the dials by
 * its size. Setting the count replaces the dials, so channels and values have to be set after it.
 */
#include "graph/CGraphValues.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/StethoscopeTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "ui/pictures/EmfImage.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// The room a dial takes while its picture is missing.
constexpr QSize dialWithoutPicture { 160, 100 };

// How far from the pivot below the texts a needle pointing along the direction leaves their box.
double needleStart(const QPointF& pivot, const QPointF& direction, const QRectF& texts)
{
    // Measures along the needle to the top edge and to the side it leans to; the nearer one is the
    // exit. With the top 57 above the pivot and the side 43 away, an upright needle leaves after
    // 57, and one at 45 degrees after 43 / 0.707, about 61, through the side.
    double out = direction.y() < 0 ? (texts.top() - pivot.y()) / direction.y() : 0.0;
    if (direction.x() > 0) {
        out = std::min(out, (texts.right() - pivot.x()) / direction.x());
    } else if (direction.x() < 0) {
        out = std::min(out, (texts.left() - pivot.x()) / direction.x());
    }
    return std::max(out, 0.0);
}

std::wstring channelLabel(int channel)
{
    return std::wstring(MenuSensorsTexts.Ac.str()) + L" " + std::to_wstring(channel + 1);
}

} // namespace

CGraphValues::CGraphValues(QWidget* parent)
    : CWndDoubleBuffer(parent)
{
}

void CGraphValues::setCount(int n)
{
    // A negative count gives an empty grid. The dials start afresh, with their needles at the
    // initial level and without a place, which onResize gives them.
    dials_.assign(static_cast<size_t>(std::max(n, 0)), Dial {});
    for (size_t i = 0; i < dials_.size(); ++i) {
        dials_[i].channel = static_cast<int>(i);
        dials_[i].label = channelLabel(static_cast<int>(i));
    }
}

void CGraphValues::setItemChannel(int index, int channel)
{
    if (index < 0 || index >= static_cast<int>(dials_.size()))
        return;
    dials_[static_cast<size_t>(index)].channel = channel;
    dials_[static_cast<size_t>(index)].label = channelLabel(channel);
}

void CGraphValues::setChannels(const std::vector<int>& channels)
{
    // The count has to come first, because setItemChannel ignores an index outside the list.
    setCount(static_cast<int>(channels.size()));
    for (size_t i = 0; i < channels.size(); ++i)
        setItemChannel(static_cast<int>(i), channels[i]);
}

void CGraphValues::setValues(const Value* values, int count)
{
    // Surplus values are dropped, and dials beyond the given count keep their former value.
    for (int i = 0; i < count && i < static_cast<int>(dials_.size()); ++i)
        dials_[static_cast<size_t>(i)].value = values[i];
}

void CGraphValues::showValues(std::span<const DisplayValue> values)
{
    std::vector<Value> shown;
    shown.reserve(values.size());
    // The members are listed in the order of Value's fields, so a change of that struct must be
    // followed here.
    for (const DisplayValue& value : values)
        shown.push_back({ value.value, value.factor, value.unit, value.sensorError, value.overload });
    setValues(shown.data(), static_cast<int>(shown.size()));
    redraw();
}

void CGraphValues::resetValues()
{
    // The needle's level is reset along with the value, so it does not travel down from the old
    // reading. Channel, label and place stay.
    for (Dial& dial : dials_) {
        dial.level = DialLevel {};
        dial.value = Value {};
    }
}

std::wstring CGraphValues::valueText(int index) const
{
    if (index < 0 || index >= static_cast<int>(dials_.size()))
        return {};
    const Value& value = dials_[static_cast<size_t>(index)].value;
    return dialValueText(value.value, value.factor, value.unit);
}

QSize CGraphValues::dialSize() const
{
    return picture_.isEmpty() ? dialWithoutPicture : picture_.size();
}

void CGraphValues::renderDrawing(const std::filesystem::path& path)
{
    // A drawing that can't be read leaves picture_ as it was. If that is empty, the dial is drawn
    // as a plain frame of the fallback size.
    QSvgRenderer renderer(readPictureFile(path));
    if (!renderer.isValid())
        return;
    // Over the page's background, so the scheme's texts and needle read on it; as much larger than
    // drawn as the window's texts are.
    QImage image(renderer.defaultSize() * GuiResources::instance().layout().scale, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before the drawing goes over it, and
    // the transparent parts show this colour.
    image.fill(toQColor(GuiResources::instance().scheme()[ColourScheme::Background]));
    {
        // The block ends the painter before the image is handed on, as a painter must not be
        // active on an image in use elsewhere.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    picture_.assign(image);
}

void CGraphValues::onResize(int cx, int cy)
{
    // The picture is loaded anew at each resize, which lets a rendered drawing follow the current
    // layout scale. The bitmap goes first and the drawing is tried when it fails to load.
    const std::wstring folder = k6200::pathJoin(k6200::PathTable::current().programPictureFolder, L"stethoscope");
    if (!picture_.loadBmp(platform::fsPath(k6200::pathJoin(folder, L"stethoscope.bmp"))))
        renderDrawing(platform::fsPath(k6200::pathJoin(folder, L"stethoscope.svg")));
    // The size is taken after loading, since the picture decides how much room a dial needs.
    const QSize size = dialSize();
    const std::vector<GraphPoint> places
        = placeValueItems(static_cast<int>(dials_.size()), cx, cy, size.width(), size.height());
    for (size_t i = 0; i < places.size(); ++i)
        dials_[i].position = places[i];
    redraw();
}

void CGraphValues::drawBuffer(QPainter& painter)
{
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    painter.fillRect(rect(), toQColor(scheme[ColourScheme::Background]));
    if (title) {
        painter.setFont(gui.font(GuiFont::Graph));
        painter.setPen(toQColor(scheme[ColourScheme::TextSelected]));
        painter.drawText(QRect(0, 2, width(), gui.fontHeight(GuiFont::Graph)), Qt::AlignHCenter | Qt::AlignTop,
            QString::fromStdWString(UltrasoundTexts.Warning.str()));
    }
    const QSize size = dialSize();
    for (Dial& dial : dials_) {
        const QRect box(dial.position.x, dial.position.y, size.width(), size.height());
        if (picture_.isEmpty()) {
            painter.setPen(toQColor(scheme[ColourScheme::Axes]));
            painter.setBrush(Qt::NoBrush);
            // QPainter draws a rectangle's outline one pixel beyond its width and height, so the
            // frame is made smaller to stay inside the box.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        } else {
            picture_.drawTo(painter, box.left(), box.top());
        }
        // The drawing's measures are those of a dial 100 pixels high.
        const double unit = size.height() / 100.0;
        // The saved state brings back the unclipped painter for the value and the fault, which lie
        // below the picture.
        painter.save();
        // The margin grows with the picture: at a height of 200 the unit is 2 and 20 pixels are
        // cut off on each side.
        painter.setClipRect(box.adjusted(qRound(10 * unit), qRound(10 * unit), -qRound(10 * unit), -qRound(10 * unit)));
        painter.setPen(toQColor(scheme[ColourScheme::TextNotSelected]));
        painter.setFont(gui.font(GuiFont::Graph));
        const int middle = box.left() + box.width() / 2;
        const int textBottom = box.bottom() - qRound(15 * unit);
        const int line = gui.fontHeight(GuiFont::Graph);
        const QString peakLevel = QString::fromStdWString(StethoscopeTexts.PeakLevel.str());
        painter.drawText(QRect(box.left(), textBottom - line, box.width(), line), Qt::AlignHCenter | Qt::AlignBottom, peakLevel);
        painter.setFont(gui.font(GuiFont::SmallBold));
        const int labelLine = gui.fontHeight(GuiFont::SmallBold);
        const QString label = QString::fromStdWString(dial.label);
        painter.drawText(QRect(box.left(), textBottom - line - labelLine, box.width(), labelLine),
            Qt::AlignHCenter | Qt::AlignBottom, label);
        // The wider of the two lines sets the width of the box that hides the needle's lower part.
        const double textWidth = std::max(lineWidth(gui.font(GuiFont::Graph), StethoscopeTexts.PeakLevel.str()),
            lineWidth(gui.font(GuiFont::SmallBold), dial.label));
        const QRectF texts(middle - textWidth / 2, textBottom - line - labelLine, textWidth, line + labelLine);
        // The sign of the factor is dropped, so an inverted input gives the same level. Any
        // repaint moves the needle on by a step, including one caused by a resize.
        dial.level.step(std::fabs(dial.value.factor) * dial.value.value);
        // The displayed level is an angle from the upright in degrees: 0 points straight up, 60
        // gives 30 degrees and leans right, and -60 gives 150 and leans left. The sine is negated
        // below because y grows downwards.
        const double angle = (90.0 - dial.level.displayed) * std::numbers::pi / 180.0;
        const QPointF direction(std::cos(angle), -std::sin(angle));
        // On a dial 100 high the needle is 100 long from a pivot 9 below the bottom row. Upright,
        // it would end about 8 below the top, and the clip cuts it at 10.
        const double length = size.height() * 9.0 / 10.0 + 10.0 * unit;
        const QPointF origin(middle, box.bottom() + 9 * unit);
        // The needle shows from where it leaves the texts, as if it turned behind them.
        const double start = needleStart(origin, direction, texts.adjusted(-3 * unit, -3 * unit, 3 * unit, 0));
        painter.setPen(QPen(toQColor(scheme[ColourScheme::Cursor]), 2));
        painter.drawLine(origin + start * direction, origin + length * direction);
        painter.restore();
        // The value under the picture, and a fault of the input under the value.
        int below = box.bottom() + 5;
        const std::wstring value = dialValueText(dial.value.value, dial.value.factor, dial.value.unit);
        if (!value.empty()) {
            painter.setFont(gui.font(GuiFont::Graph));
            painter.setPen(toQColor(scheme[ColourScheme::TextNotSelected]));
            const int width = lineWidth(gui.font(GuiFont::Graph), value);
            painter.drawText(QRect(middle - width / 2, below, width, line), Qt::AlignHCenter | Qt::AlignTop,
                QString::fromStdWString(value));
            below += line;
        }
        // Without a value text, the fault moves up into its place, since below advances only after
        // a value is drawn.
        if (dial.value.icpError || dial.value.overload) {
            painter.setFont(gui.font(GuiFont::SmallBold));
            painter.setPen(toQColor(scheme[ColourScheme::TextSelected]));
            painter.drawText(QRect(box.left(), below, box.width(), labelLine), Qt::AlignHCenter | Qt::AlignTop,
                QString::fromStdWString(dial.value.icpError ? ErrorTexts.Icp.str() : ErrorTexts.Overload.str()));
        }
    }
}
