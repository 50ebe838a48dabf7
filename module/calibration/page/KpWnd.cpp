/*
 * Shows a calibration result as boxes of text, one wrapped line of values and three graphs. The
 * constructor ties each graph to a buffer inside measurements_. After that, showResult refills
 * those buffers and the summary texts, and resizeEvent works out all positions. paintEvent only
 * draws what these two have stored, so new data needs showResult and a new size needs resizeEvent
 * before the picture is right.
 */
#include "module/calibration/page/KpWnd.h"

#include <QFontMetrics>
#include <QPainter>

#include "graph/CGraphSpectrum.h"
#include "graph/CGraphStaticOrda.h"
#include "graph/CGraphTime.h"
#include "ui/model/ColourScheme.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

const QFont& fontOfSet(int index)
{
    return GuiResources::instance().setFont(FontSetKind::Arial, index);
}

} // namespace

KpWnd::KpWnd(const CalibProcedureConfig& config, QWidget* parent)
    : QWidget(parent)
    , config_(config)
    , measurements_(config_)
{
    // Buffers and graphs are paired by index, so both lists must keep the order time, spectrum,
    // orders.
    k6200::DataBuffer* buffers[] = { &measurements_.time(), &measurements_.spectrum(), &measurements_.orders() };
    graphs_ = { new CGraphTime(), new CGraphSpectrum(), new CGraphStaticOrda() };
    for (size_t i = 0; i < graphs_.size(); ++i) {
        graphs_[i]->Attach(this, buffers[i]);
    }
}

void KpWnd::showResult(const KpResult& result)
{
    summary_ = kpDisplay::summarize(result, config_);
    // The buffers are filled before Reload, or the graphs would reload the previous result.
    measurements_.show(result);
    for (CGraph* graph : graphs_) {
        graph->Reload();
    }
    update();
}

void KpWnd::resizeEvent(QResizeEvent*)
{
    // Text is measured with the same font sets that paintEvent draws with, so the computed column
    // widths fit. Without a layout the graphs keep their places and paintEvent fills the
    // background only.
    layout_ = kpDisplay::layout(width(), height(), config_, [](int font, std::wstring_view text) {
        const QFontMetrics metrics(fontOfSet(font));
        return kpDisplay::TextSize { metrics.horizontalAdvance(qText(text)), metrics.height() };
    });
    if (!layout_) {
        return;
    }
    for (size_t i = 0; i < graphs_.size(); ++i) {
        graphs_[i]->showAt(toQRect(layout_->graphs[i]), 1);
    }
}

void KpWnd::paintEvent(QPaintEvent*)
{
    const GuiResources& resources = GuiResources::instance();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(resources.colour(FixedColour::DialogBackground)));
    if (!layout_) {
        return;
    }
    painter.setPen(toQColor(resources.scheme().channel(config_.board.channel)));
    // One index serves the box texts, their places and summary_.values, so the three must agree in
    // order and length.
    const auto boxes = kpDisplay::boxes(config_);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const kpDisplay::BoxPlace& place = layout_->boxes[i];
        const QRect row = toQRect(place.rect);
        painter.setFont(fontOfSet(place.font));
        const QRect label(row.left(), row.top(), place.labelWidth, row.height());
        // QRect::right() is left + width - 1, hence the + 1. With a row from 10 to 129, a label
        // width of 50 and a value width of 40, the label covers 10 to 59, the value 60 to 99 and
        // the unit the remaining 100 to 129.
        const QRect value(label.right() + 1, row.top(), place.valueWidth, row.height());
        const QRect unit(value.right() + 1, row.top(), row.right() - value.right(), row.height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, qText(boxes[i].label));
        // The value keeps a space before its unit, so the two do not read as one word.
        const int gap = painter.fontMetrics().horizontalAdvance(QLatin1Char(' '));
        painter.drawText(value.adjusted(0, 0, -gap, 0), Qt::AlignRight | Qt::AlignVCenter, qText(summary_.values[i]));
        painter.drawText(unit, Qt::AlignLeft | Qt::AlignVCenter, qText(boxes[i].unit));
    }
    painter.setFont(fontOfSet(kpDisplay::valuesLineFont));
    painter.drawText(toQRect(layout_->valuesLine), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qText(summary_.valuesLine));
}
