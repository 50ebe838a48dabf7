/*
 * Draws the newest samples while a record is being made. A paint takes the buffer lock, picks the
 * enabled AC channels, splits the height evenly among them for frames and curves, lays the labels
 * on top in a second pass and writes the DC values in one row at the bottom. Nothing is kept
 * between paints, so a channel switched on or off shows at the next one.
 */
#include "module/recorder/page/RecordLiveView.h"

#include <QPainter>
#include <QPolygonF>

#include <mutex>
#include <vector>

#include "core/records/RecordBufferSet.h"
#include "core/util/Printf.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

RecordLiveView::RecordLiveView(k6200::RecordBufferSet& buffers, QWidget* parent, const QRect& area)
    : QWidget(parent)
    , buffers_(buffers)
{
    setGeometry(area);
    show();
}

void RecordLiveView::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::White)));
    painter.setFont(resources.font(GuiFont::SmallDialog));
    const int textHeight = resources.fontHeight(GuiFont::SmallDialog);
    // Held to the end of the paint, because strips keeps pointers into the buffers' own entries.
    std::lock_guard lock(buffers_);
    std::vector<const k6200::RecordBufferSet::AcEntry*> strips;
    for (const auto& entry : buffers_.ac) {
        if (entry.enabled) {
            strips.push_back(&entry);
        }
    }
    const int stripsHeight = height() - textHeight - 4;
    const int count = static_cast<int>(strips.size());
    for (int i = 0; i < count; ++i) {
        const auto& entry = *strips[static_cast<size_t>(i)];
        // Multiplies before dividing, so that rounding doesn't add up: 100 pixels for 3 strips
        // give tops at 2, 35 and 68, each 31 high. With no strips the loop doesn't run and nothing
        // is divided by zero.
        const QRect strip(2, 2 + i * stripsHeight / count, width() - 4, stripsHeight / count - 2);
        painter.setPen(toQColor(resources.colour(FixedColour::Black)));
        painter.drawRect(strip);
        const int n = std::min<int>(entry.count, static_cast<int>(entry.values.size()));
        const double span = entry.maximum - entry.minimum;
        // One sample would divide by n - 1 = 0, and a flat range by a zero span; such a strip
        // keeps its empty frame.
        if (n < 2 || span <= 0.0) {
            continue;
        }
        QPolygonF curve;
        for (int s = 0; s < n; ++s) {
            const double x = strip.left() + static_cast<double>(s) * strip.width() / (n - 1);
            // Pixels count downwards, so the minimum lies on the bottom edge and the maximum a
            // full strip height above it.
            const double y = strip.bottom() - (entry.values[static_cast<size_t>(s)] - entry.minimum) * strip.height() / span;
            curve << QPointF(x, y);
        }
        painter.setPen(toQColor(resources.colour(FixedColour::Blue)));
        painter.drawPolyline(curve);
    }
    // The channels' names and ranges over their curves.
    painter.setPen(toQColor(resources.colour(FixedColour::Black)));
    for (int i = 0; i < count; ++i) {
        const auto& entry = *strips[static_cast<size_t>(i)];
        const QString text = QString::fromStdWString(
            printfText(std::wstring_view(L"AC%d  %.4g .. %.4g"), entry.channel + 1, entry.minimum, entry.maximum));
        const QRect label = painter.fontMetrics().boundingRect(text).adjusted(-2, 0, 2, 0);
        // The text's bounding box need not start at zero; taking its corner off puts the label
        // exactly at the wanted point.
        const QRect at = label.translated(QPoint(6, 4 + i * stripsHeight / count) - label.topLeft());
        painter.fillRect(at, toQColor(resources.colour(FixedColour::White)));
        painter.drawText(at, Qt::AlignCenter, text);
    }
    std::wstring values;
    for (const auto& entry : buffers_.dc) {
        if (entry.enabled) {
            // The buffer holds the value before scaling: 2 with factor 10 and offset 1 is shown as
            // 21.
            values += printfText(std::wstring_view(L"DC%d %.4g   "), entry.channel + 1, entry.value * entry.factor + entry.offset);
        }
    }
    painter.setPen(toQColor(resources.colour(FixedColour::Black)));
    painter.drawText(QRect(4, height() - textHeight - 2, width() - 8, textHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdWString(values));
}
