#include "graph/CGraphValues.h"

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
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

// The room a dial takes while its picture is missing.
constexpr QSize dialWithoutPicture { 160, 100 };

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

void CGraphValues::setValues(const Value* values, int count)
{
    for (int i = 0; i < count && i < static_cast<int>(dials_.size()); ++i)
        dials_[static_cast<size_t>(i)].value = values[i];
}

void CGraphValues::resetValues()
{
    for (Dial& dial : dials_) {
        dial.level = DialLevel {};
        dial.value = Value {};
    }
}

QSize CGraphValues::dialSize() const
{
    return picture_.isEmpty() ? dialWithoutPicture : picture_.size();
}

void CGraphValues::renderDrawing(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    QSvgRenderer renderer(QString::fromStdString(path.string()));
    if (!renderer.isValid())
        return;
    // Over the page's background, so the scheme's texts and needle read on it.
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(toQColor(GuiResources::instance().scheme()[ColourScheme::Background]));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    picture_.assign(image);
}

void CGraphValues::onResize(int cx, int cy)
{
    const std::wstring folder = k6200::pathJoin(k6200::PathTable::current().programPictureFolder, L"stethoscope");
    if (!picture_.loadBmp(platform::fsPath(k6200::pathJoin(folder, L"stethoscope.bmp"))))
        renderDrawing(platform::fsPath(k6200::pathJoin(folder, L"stethoscope.svg")));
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
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        } else {
            picture_.drawTo(painter, box.left(), box.top());
        }
        painter.save();
        painter.setClipRect(box.adjusted(10, 10, -10, -10));
        painter.setPen(toQColor(scheme[ColourScheme::TextNotSelected]));
        painter.setFont(gui.font(GuiFont::Graph));
        const int middle = box.left() + box.width() / 2;
        const int textBottom = box.bottom() - 15;
        const int line = gui.fontHeight(GuiFont::Graph);
        painter.drawText(QRect(box.left(), textBottom - line, box.width(), line), Qt::AlignHCenter | Qt::AlignBottom,
            QString::fromStdWString(StethoscopeTexts.PeakLevel.str()));
        painter.setFont(gui.font(GuiFont::SmallBold));
        const int labelLine = gui.fontHeight(GuiFont::SmallBold);
        painter.drawText(QRect(box.left(), textBottom - line - labelLine, box.width(), labelLine),
            Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdWString(dial.label));
        dial.level.step(std::fabs(dial.value.factor) * dial.value.value);
        const double angle = (90.0 - dial.level.displayed) * std::numbers::pi / 180.0;
        const double length = size.height() * 9.0 / 10.0 + 10.0;
        const QPointF origin(middle, box.bottom() + 9);
        painter.setPen(QPen(toQColor(scheme[ColourScheme::Cursor]), 2));
        painter.drawLine(origin, origin + QPointF(length * std::cos(angle), -length * std::sin(angle)));
        painter.restore();
        if (dial.value.icpError || dial.value.overload) {
            painter.setFont(gui.font(GuiFont::SmallBold));
            painter.setPen(toQColor(scheme[ColourScheme::TextSelected]));
            painter.drawText(QRect(box.left(), box.bottom() + 5, box.width(), labelLine),
                Qt::AlignHCenter | Qt::AlignTop,
                QString::fromStdWString(dial.value.icpError ? ErrorTexts.Icp.str() : ErrorTexts.Overload.str()));
        }
    }
}
