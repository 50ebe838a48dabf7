#include "graph/CGraphSpectrum.h"

#include <algorithm>

#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/sections/ErrorTexts.h"
#include "ui/resources/GuiResources.h"

CGraphSpectrum::CGraphSpectrum()
{
    heightClass_ = 1;
}

bool CGraphSpectrum::canZoomInY() const
{
    return hasData() && amplitudePlot.yAxis.isDrawable();
}

bool CGraphSpectrum::canZoomOutY() const
{
    return hasData() && amplitudePlot.yAxis.canZoomOut();
}

bool CGraphSpectrum::canShiftUp() const
{
    return hasData() && amplitudePlot.yAxis.canShiftUp();
}

bool CGraphSpectrum::canShiftDown() const
{
    return hasData() && amplitudePlot.yAxis.canShiftDown();
}

void CGraphSpectrum::initAxes()
{
    const k6200::GraphViewSettings& settings = viewSettings();
    GraphAxis& y = amplitudePlot.yAxis;
    y.setScale(static_cast<AxisScale>(std::min<uint32_t>(settings.axisY, 2)));
    y.setDynamicRange(settings.dbRange);
    y.setRangeMode(static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2)));
    y.setUserRange(0.0, settings.userScale);
    GraphAxis& x = amplitudePlot.xAxis;
    x.setScale(settings.axisX <= 1 ? static_cast<AxisScale>(settings.axisX) : AxisScale::Linear);
    x.setUnitFactor(xResolution_);
    x.setUnitOffset(xResolution_ != 0.0 ? view().offset() / xResolution_ : 0.0);
    setXAxisFromWindow();
}

void CGraphSpectrum::setXAxisFromWindow()
{
    amplitudePlot.xAxis.setUserRange(view().start(), view().end());
}

void CGraphSpectrum::recompute()
{
    const double* values = dataBuffer()->getMainArray();
    if (!hasData() || !values || pointCount_ <= 0) {
        readout_.clear();
        return;
    }
    const auto [low, high] = std::minmax_element(values, values + pointCount_);
    amplitudePlot.yAxis.setDataRange(std::min(0.0, *low), *high);
    updateReadout();
}

void CGraphSpectrum::updateReadout()
{
    const double* values = dataBuffer()->getMainArray();
    const int cursor = std::clamp(view().cursor(), first_, last_);
    const double frequency = view().offset() + cursor * xResolution_;
    readout_ = L"f=" + fixed4TrimmedText(frequency) + L";RMS=" + statusValueText(values[cursor]);
}

void CGraphSpectrum::layout(int left, int right, int top, int bottom, int)
{
    amplitudePlot.layout(textMeasure(), { left, top, right, bottom }, 1, true);
}

void CGraphSpectrum::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    const double* values = dataBuffer()->getMainArray();
    if (!hasData() || !values || pointCount_ <= 0) {
        std::wstring caption = ErrorTexts.NoData;
        if (!subtitle_.empty())
            caption += L" - " + subtitle_;
        canvas.setFont(GraphFont::Title);
        amplitudePlot.drawTextInPlot(canvas, caption);
        return;
    }
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    amplitudePlot.drawXAxis(canvas, amplitudePlot.plotRect);
    amplitudePlot.drawYAxis(canvas, amplitudePlot.plotRect);
    amplitudePlot.selectPlotClip(canvas);
    amplitudePlot.drawCurve(
        canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, values, view().start(), view().end());
    amplitudePlot.drawCursorLine(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, view().cursor());
    amplitudePlot.clearClip(canvas);
    updateReadout();
    canvas.setFont(GraphFont::Readout);
    amplitudePlot.drawTextLineRight(canvas, readout_, 0);
    if (!statusText_.empty()) {
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        amplitudePlot.drawTextLineRight(canvas, statusText_, 1);
    }
}
