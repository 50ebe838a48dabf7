/*
 * Paints two readings one above the other, each as a line of text over a framed bar with a tick
 * scale. The setters for the readout only store it, and the texts and fill widths are worked out
 * from it at drawing time. A resize computes the rectangles first and then fits both scales to
 * them, while a change of the level limits repeats just the second step. The rectangles and the
 * scales must therefore come from the same layout pass before a drawing can line up.
 */
#include "graph/CGraphUltrasound.h"

#include <QPainter>

#include <algorithm>

#include "text/sections/ErrorTexts.h"
#include "text/sections/UltrasoundTexts.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

CGraphUltrasound::CGraphUltrasound(QWidget* parent)
    : CWndDoubleBuffer(parent)
{
    // The level limits are kept as given, because the fill is placed by levelScale_ between the
    // same unrounded numbers. Rounded limits would put the ticks out of step with the fill.
    scales_.xAxis.setNiceRounding(false);
    shockAxis_.setScale(AxisScale::Log);
    shockAxis_.setRangeMode(AxisRangeMode::User);
    shockAxis_.setUserRange(1.0, 1000.0);
}

void CGraphUltrasound::setReadout(const UltrasoundReadout& readout)
{
    readout_ = readout;
}

void CGraphUltrasound::clearReadout()
{
    readout_ = UltrasoundReadout {};
}

int CGraphUltrasound::preferredHeight() const
{
    return 10 * measure_.height(GraphFont::Value0) + 3 * measure_.height(GraphFont::Axis);
}

void CGraphUltrasound::setLevelScale(double minimum, double maximum)
{
    levelMinimum_ = minimum;
    levelMaximum_ = maximum;
    layoutScales();
}

void CGraphUltrasound::layoutScales()
{
    levelScale_.set(levelMinimum_, levelMaximum_, levelBar_.left, levelBar_.right);
    scales_.xAxis.setPixelSpan(levelBar_.left, levelBar_.right - 1);
    // The axis gets a span of at least something above zero: limits of 50 and 50 become 50 to 51.
    scales_.xAxis.setUserRange(levelMinimum_, levelMaximum_ > levelMinimum_ ? levelMaximum_ : levelMinimum_ + 1.0);
    scales_.xAxis.layoutTicks(measure_);
    shockAxis_.setPixelSpan(shockBar_.left, shockBar_.right - 1);
    shockAxis_.layoutTicks(measure_);
}

void CGraphUltrasound::onResize(int cx, int cy)
{
    measure_.followScale();
    const int h = measure_.height(GraphFont::Value0);
    const int m = cy / 2;
    // The bars take the middle half of the width. With cx 400, cy 300 and a text height of 20,
    // they run from x 100 to 300, at y 90 to 130 and y 190 to 230.
    const int x0 = cx / 2 - cx / 4;
    const int x1 = x0 + cx / 2;
    levelNotice_ = { 0, 0, cx, m - 3 * h };
    levelBar_ = { x0, m - 3 * h, x1, m - h };
    shockNotice_ = { 0, m + h, cx, m + 2 * h };
    shockBar_ = { x0, m + 2 * h, x1, m + 4 * h };
    layoutScales();
    redraw();
}

void CGraphUltrasound::drawQuantity(Canvas& canvas, const PixelRect& notice, const PixelRect& bar,
    const GraphAxis& axis, std::wstring_view label, const std::wstring& value, std::wstring_view unit, int fillEnd)
{
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    canvas.setTextColour(scheme[ColourScheme::TextSelected]);
    canvas.setFont(GraphFont::Value0);
    if (readout_.sensorError || readout_.overload) {
        // A sensor error goes before an overload. The frame and the ticks are still drawn below
        // either notice.
        canvas.text((notice.left + notice.right) / 2, notice.bottom,
            readout_.sensorError ? ErrorTexts.Icp.str() : ErrorTexts.Overload.str(),
            TextAlign::HCentre | TextAlign::Bottom);
    } else {
        canvas.text(bar.left, bar.top, std::wstring(label) + L": " + value + std::wstring(unit),
            TextAlign::Left | TextAlign::Bottom);
    }
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    canvas.setBrush(DrawBrush::none());
    canvas.rectangle(bar);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    scales_.drawTicksAt(canvas, axis.ticks().labels(), bar.bottom);
    // A text of "-" counts as no value, so the bar stays empty.
    if (readout_.sensorError || readout_.overload || value == L"-")
        return;
    // The fill is cut at the bar's right end, and an end at or left of the bar's start draws
    // nothing.
    const int end = std::min(fillEnd, bar.right);
    if (end > bar.left)
        canvas.fillRect({ bar.left, bar.top, end, bar.bottom }, scheme.channel(0));
}

void CGraphUltrasound::drawBuffer(QPainter& painter)
{
    const GuiResources& gui = GuiResources::instance();
    const ColourScheme& scheme = gui.scheme();
    painter.fillRect(rect(), toQColor(scheme[ColourScheme::Background]));
    QtGraphCanvas canvas(painter, measure_);
    if (warningLine) {
        canvas.setFont(GraphFont::Axis);
        canvas.setTextColour(scheme[ColourScheme::TextSelected]);
        canvas.text(width() / 2, 2, UltrasoundTexts.Warning.str(), TextAlign::HCentre | TextAlign::Top);
    }
    double decibels = 0.0;
    levelText_ = ultrasoundLevelText(readout_.level, readout_.unitScale, decibels);
    drawQuantity(canvas, levelNotice_, levelBar_, scales_.xAxis, UltrasoundTexts.Level.str(), levelText_, L" dB",
        levelScale_.pixel(decibels));
    // The shock factor starts at 1, the low end of its logarithmic axis, which has no place for
    // zero.
    double shock = 1.0;
    shockText_ = shockFactorText(readout_.crestFactor, shock);
    drawQuantity(canvas, shockNotice_, shockBar_, shockAxis_, UltrasoundTexts.ShockFactor.str(), shockText_, L"",
        shockAxis_.pixels().toPixel(shock));
    canvas.flush();
}
