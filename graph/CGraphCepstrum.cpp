/*
 * Draws amplitude over quefrency and builds the cursor read-out while drawing. recompute takes the
 * point count and the extent of the values from the buffer; draw then paints axes, curve, cursor
 * marks and texts in that order, or a notice alone when there is nothing to plot. The cursor type
 * decides both the extra lines and the order of the read-out's parts.
 */
#include "graph/CGraphCepstrum.h"

#include <algorithm>

#include "core/buffer/DataBufferCeps.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

void CGraphCepstrum::initAxes()
{
    const k6200::GraphViewSettings& settings = viewSettings();
    // Limits the stored mode to 2 before the cast, so a setting of 7 is taken as 2.
    signalPlot.yAxis.setRangeMode(static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2)));
    signalPlot.yAxis.setUserRange(0.0, settings.userScale);
    setXAxisFromWindow();
}

void CGraphCepstrum::recompute()
{
    if (!hasData()) {
        pointCount_ = 0;
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        signalPlot.yAxis.resetDataExtent();
        return;
    }
    // A cast to a reference throws std::bad_cast on a mismatch, so this graph must be bound to a
    // cepstrum buffer.
    const auto& ceps = dynamic_cast<const k6200::DataBufferCeps&>(*dataBuffer());
    updateView(static_cast<int>(ceps.currentHeader->dataLength), 0.0);
    updateSpeedText();
    updateAveragesText();
    updateStatusText();
    if (pointCount_ > 0)
        signalPlot.yAxis.setDataRange(ceps.minimum, ceps.maximum);
}

void CGraphCepstrum::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    readout_.clear();
    const double* values = dataBuffer()->getMainArray();
    if (!hasData() || !values || pointCount_ <= 0) {
        drawNotice(canvas, signalPlot, noDataText(subtitle_), unitText_, scheme[ColourScheme::TextNotSelected]);
        return;
    }
    const ResultHeader& header = *dataBuffer()->currentHeader;
    const std::wstring notice
        = speedNoticeText(header.status, dataBuffer()->currentParams->isTriggerControlled(), header.speed);
    if (!notice.empty()) {
        drawNotice(canvas, signalPlot, notice, unitText_, scheme[ColourScheme::TextWarning]);
        return;
    }
    const TimeCursorType type = cursorType();
    drawAxesAndGrid(canvas, signalPlot, GlobalSettings::live().graphGrid && type == TimeCursorType::Single);
    signalPlot.selectPlotClip(canvas);
    signalPlot.drawCurve(canvas, { scheme.channel(0), 1, PenStyle::Solid }, values, view().start(), view().end());
    const int cursor = view().cursor();
    // The cursor indexes the values directly, so it has to lie in the usable range. Otherwise the
    // curve is drawn without marks and the read-out stays empty, as cleared above.
    if (cursor >= firstUsableIndex() && cursor <= lastUsableIndex()) {
        const DrawPen second { scheme[ColourScheme::Cursor], 1, PenStyle::Dotted };
        const bool showValues = GlobalSettings::live().showCursorValues;
        const std::wstring q = L"q=" + withUnit(statusValueText(toDisplay(signalPlot.xAxis, cursor)), xUnitText_);
        const std::wstring a = L"A=" + withUnit(statusValueText(toDisplay(signalPlot.yAxis, values[cursor])), unitText_);
        if (type == TimeCursorType::Single) {
            readout_ = q + L";" + a;
        } else {
            // Must come before the offset is read, because the period text and the second lines
            // are all worked out from that one number.
            view().setSecondCursorDefault();
            const int offset = view().secondOffset();
            const std::wstring period = periodReadout(signalPlot.xAxis, offset, xResolution_, xUnitText_);
            if (type == TimeCursorType::Periodic) {
                drawPeriodicLines(canvas, signalPlot, second, cursor, offset, view().start(), view().end());
                readout_ = q + L";" + period + L";" + a;
            } else {
                // With the window ending at 200, a cursor at 150 and an offset of 60 put the
                // second line at 210, so it is left out; the read-out still gives the period.
                if (cursor + offset <= view().end())
                    signalPlot.drawCursorLine(canvas, second, cursor + offset);
                readout_ = q + L";" + a + L";" + period;
            }
        }
        if (showReadouts)
            signalPlot.drawCursorCross(canvas, signalPlot.style.cursor, cursor, values[cursor], showValues, showValues);
    }
    // The clip is lifted first, or texts outside the plot area would be cut off.
    signalPlot.clearClip(canvas);
    drawTexts(canvas);
}
