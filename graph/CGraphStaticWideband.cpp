/*
 * Shows a single measured value as text or as a trend with its reference and an optional
 * statistics table. setup() finds out whether the value is a sound level, and initAxes() depends
 * on that: sound levels follow the detector, scale and dB range of the view settings, while other
 * values stay linear. The Y axis prepared there also converts the numbers in the text, so it
 * matters even when no trend is drawn. draw() falls back to the text whenever drawChart() has not
 * set hasTrendData_.
 */
#include "graph/CGraphStaticWideband.h"

#include <algorithm>
#include <cmath>

#include "core/buffer/DataBufferStatic.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ReferenceValue.h"
#include "core/result/ResultStatus.h"
#include "core/result/TrendBuffer.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValueMath.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/StaticTrend.h"
#include "text/format/MachineEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "ui/resources/GuiResources.h"

namespace {

bool isSoundLevel(k6200::DataType type)
{
    return type == k6200::DataTypeSoundLevel || type == k6200::DataTypeEqSoundLevel;
}

} // namespace

CGraphStaticWideband::CGraphStaticWideband()
{
    trendPlot.yAxis.setNiceRounding(true);
    trendPlot.xAxis.setNiceRounding(false);
}

bool CGraphStaticWideband::canShowProperties() const
{
    // Sound levels offer the properties without a trend too, because their detector and scale
    // settings also change the value shown as text.
    return runUpMode_ || historyMode_ || soundLevel_;
}

bool CGraphStaticWideband::canShowStatistics() const
{
    // drawStatistics() asks this as well, so the table appears under the same conditions as those
    // reported here.
    return hasTrendData_ && historyMode_ && !soundLevel_;
}

bool CGraphStaticWideband::canZoomInY() const
{
    return hasTrendData_ && trendPlot.yAxis.isDrawable();
}

bool CGraphStaticWideband::canZoomOutY() const
{
    return hasTrendData_ && trendPlot.yAxis.canZoomOut();
}

bool CGraphStaticWideband::canShiftUp() const
{
    return hasTrendData_ && trendPlot.yAxis.canShiftUp();
}

bool CGraphStaticWideband::canShiftDown() const
{
    return hasTrendData_ && trendPlot.yAxis.canShiftDown();
}

void CGraphStaticWideband::setup()
{
    CGraphStatic::setup();
    soundLevel_ = isSoundLevel(dataBuffer()->dataType());
}

void CGraphStaticWideband::initAxes()
{
    CGraphStatic::initAxes();
    heightClass_ = trendShown_ ? 1 : 0;
    const k6200::GraphViewSettings& settings = viewSettings();
    GraphAxis& y = trendPlot.yAxis;
    y.setRangeMode(settings.scaleMode == 2 ? AxisRangeMode::User : AxisRangeMode::Data);
    const k6200::Unit* unit = dataBuffer()->getUnit(0);
    if (soundLevel_) {
        // The label of a sound level depends on the detector and the Y scale. For other values
        // unitText_ stays as it was before this branch.
        unitText_ = unitLabelText(unit, &settings.detector, &settings.axisY, false, false, false, nullptr);
        y.setUnitFactor(k6200::detectorFactor(0, settings.detector));
        y.setDynamicRange(settings.dbRange);
        // Clamped before the cast, so a stored value above 2 counts as 2.
        y.setScale(static_cast<AxisScale>(std::min<uint32_t>(settings.axisY, 2)));
        if (unit && !unit->isNone())
            y.setReference(unit->decibelReference());
    } else {
        y.setUnitFactor(1.0);
        y.setDynamicRange(100.0);
        y.setScale(AxisScale::Linear);
    }
    const auto* reference = dynamic_cast<const k6200::ReferenceValue*>(dataBuffer()->reference.get());
    hasReference_ = reference != nullptr;
    referenceCaption_.clear();
    if (!reference)
        return;
    referenceLevel_ = reference->value;
    // With linearFlag 0 the reference of a sound level is in decibels and is made linear first: 40
    // dB gives 10^(40/20) = 100 times the decibel reference. The unit conversion below multiplies
    // or divides linear values, so it has to come after this step.
    if (reference->header.linearFlag == 0 && soundLevel_ && unit)
        referenceLevel_ = std::pow(10.0, referenceLevel_ / 20.0) * unit->decibelReference();
    k6200::convertUnitValueInPlace(referenceLevel_, reference->params.getUnit(), unit);
    // toDisplay() needs the factor, scale and reference set on the axis above, and the caption
    // needs the final unitText_, so this comes last.
    referenceCaption_ = L"R: " + graphValueText(toDisplay(y, referenceLevel_)) + L" " + unitText_;
}

void CGraphStaticWideband::recompute()
{
    // Cleared before the data check, so that no zone of an earlier result stays on the screen.
    iso1_.clear();
    iso2_.clear();
    if (!hasData())
        return;
    const ResultHeader& header = *dataBuffer()->currentHeader;
    // Both a zone and a positive limit are needed; otherwise the two lines stay empty.
    if (header.isoZone != 0 && header.isoZoneLimit > 0.0f) {
        iso2_ = std::wstring(CommonTexts.Over) + L" " + numberText(header.isoZoneLimit, 3, false, false, false)
            + unitText_;
        iso1_ = L"ISO 10816: " + isoClassText(&header.isoMachineClass);
    }
}

std::wstring CGraphStaticWideband::valueText() const
{
    // An overload hides the number: just a dash and the unit are shown.
    if (hasOverload(dataBuffer()->currentHeader->status))
        return L"- " + unitText_;
    const auto* buffer = dynamic_cast<const k6200::DataBufferStatic*>(dataBuffer());
    const double value = buffer ? buffer->value : DBL_MAX;
    std::wstring text = graphValueText(toDisplay(trendPlot.yAxis, value)) + L" " + unitText_;
    const k6200::Unit* unit = dataBuffer()->getUnit(0);
    const double reference = GlobalSettings::live().pascalRef;
    // Sound pressure in plain pascals also gets its level in decibels: 0.2 Pa against a pascalRef
    // of 0.00002 gives 20 * log10(10000) = 80 dB. A prefix would put value and reference in
    // different units. The positive checks protect the logarithm, and DBL_MAX stands for no value.
    if (unit && unit->effectiveType() == k6200::UnitPascal && unit->prefix == k6200::PrefixNone && value > 0.0
        && value < DBL_MAX && reference > 0.0)
        text += L", " + std::to_wstring(roundToInt(20.0 * std::log10(value / reference))) + L" dB";
    return text;
}

void CGraphStaticWideband::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphStatic::layout(left, right, top, bottom, titleHeight);
    trendPlot.SignalWindowDynamic::layout(textMeasure(), { left, top, right, plotBottom_ }, 1, true);
}

void CGraphStaticWideband::draw(Canvas& canvas)
{
    CGraphStatic::draw(canvas);
    if (trendShown_ && computeTimeRange() && trend()->columnCount() > 0)
        drawChart(canvas);
    if (!hasTrendData_)
        drawValueDisplay(canvas);
}

void CGraphStaticWideband::drawValueDisplay(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    bool warning = false;
    const std::wstring notice = valueNotice(warning);
    // A notice replaces the value, the reference, the ISO lines and the status text alike.
    if (!notice.empty()) {
        drawNotice(canvas, trendPlot, notice, unitText_,
            scheme[warning ? ColourScheme::TextWarning : ColourScheme::TextNotSelected]);
        return;
    }
    trendPlot.drawValueDisplay(canvas, valueText(), referenceCaption_, iso1_, iso2_,
        scheme[ColourScheme::TextNotSelected], static_cast<int>(dataBuffer()->currentHeader->isoZone));
    drawStatusText(canvas, trendPlot, 1);
}

void CGraphStaticWideband::drawChart(Canvas& canvas)
{
    const TrendBuffer& t = *trend();
    // An empty index range leaves hasTrendData_ untouched, so that draw() can show the value as
    // text instead.
    if (lastIndex_ < firstIndex_)
        return;
    hasTrendData_ = true;
    const double* values = t.column(0);
    const CursorPair cursor = cursorValues(values);
    // The read-out gets the exact value at the cursor; the curve drawing and the Y zoom use the
    // shown one.
    exact_ = cursor.exact;
    nearest_ = cursor.shown;
    setTimeAxis(trendPlot);
    setTrendValueRange(trendPlot.yAxis, t.columnMinimum(0), t.columnMaximum(0), hasReference_, referenceLevel_,
        yRangeMode(), yRangeMax());
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawLimitTrendPlot(
        canvas, trendPlot, values, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, unitText_, nearest_);
    if (hasReference_ && showReadouts) {
        trendPlot.selectPlotClip(canvas);
        trendPlot.drawLimitLine(canvas, { trendPlot.style.reference, 1, PenStyle::Solid }, referenceLevel_);
        trendPlot.clearClip(canvas);
    }
    writeReadout(canvas, trendPlot, valueReadout(trendPlot.yAxis, L"Y", exact_));
    drawStatistics(canvas);
    drawStatusText(canvas, trendPlot, 1);
}

void CGraphStaticWideband::drawStatistics(Canvas& canvas)
{
    if (!viewSettings().statisticsTable || !canShowStatistics())
        return;
    // The statistics cover the whole stored history, not the visible part of the trend. They are
    // worked out at the first draw that needs them and reused while statistics_ is not empty.
    const TrendBuffer* stored = dataBuffer()->historyTrend.get();
    if (statistics_.empty() && stored && stored->rowCount() > 0)
        statistics_ = statisticsTableTexts(
            trendStatistics(stored->column(0), static_cast<int>(stored->rowCount())), trendPlot.yAxis);
    if (statistics_.empty())
        return;
    const TextMeasure& measure = canvas.measure();
    int widths[3] = { 0, 0, 0 };
    // Each column is as wide as its widest text plus 10 pixels of spacing. Every row must have at
    // least three cells, as they are indexed without a check.
    for (const auto& row : statistics_) {
        for (size_t c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], measure.width(GraphFont::Axis, row[c]) + 10);
    }
    const int rowHeight = measure.height(GraphFont::Axis);
    const PixelRect& plot = trendPlot.plotRect;
    const int top = trendPlot.textLinesBottom(measure, GraphFont::Readout, 2);
    // A table that does not fit is left out whole rather than cut off: six rows of 12 pixels from
    // 40 end at 112, too low for a plotBottom_ of 110.
    if (top + rowHeight * static_cast<int>(statistics_.size()) > plotBottom_)
        return;
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(GuiResources::instance().scheme()[ColourScheme::TextNotSelected]);
    // The filled background keeps the curve from running through the figures.
    canvas.setTextBackground(true, trendPlot.style.background);
    for (size_t r = 0; r < statistics_.size(); ++r) {
        int right = plot.right - 2;
        // Columns are placed from right to left, each text right-aligned. With plot.right at 500
        // and a last column 40 wide, the last column ends at 498 and the middle one at 458.
        for (int c = 2; c >= 0; --c) {
            canvas.text(right, top + static_cast<int>(r) * rowHeight, statistics_[r][static_cast<size_t>(c)],
                TextAlign::Right | TextAlign::Top);
            right -= widths[c];
        }
    }
}
