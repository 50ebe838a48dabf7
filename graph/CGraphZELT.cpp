/*
 * Draws each sample's span from minimum to maximum as a band, then lays the trigger marker, tacho
 * marks and cursor lines over it. recompute prepares the view, the texts, the Y data extent and
 * the trigger offset, while draw takes the curves straight from the buffer, so recompute has to
 * run after the data changes and before the next draw. Without data both stop early: recompute
 * drops the old texts and extent, and draw shows a notice instead of axes. The cursor readout is
 * rebuilt on each draw.
 */
#include "graph/CGraphZELT.h"

#include <algorithm>

#include "core/buffer/DataBufferZelt.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "text/format/NumberText.h"
#include "ui/resources/GuiResources.h"

CGraphZELT::CGraphZELT() = default;

void CGraphZELT::initAxes()
{
    const k6200::GraphViewSettings& settings = viewSettings();
    // The stored mode is capped before the cast, so a setting of 7 becomes mode 2. The user range
    // is symmetric about zero: a userScale of 5 gives -5 to 5.
    signalPlot.yAxis.setRangeMode(static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2)));
    signalPlot.yAxis.setUserRange(-settings.userScale, settings.userScale);
    setXAxisFromWindow();
}

void CGraphZELT::recompute()
{
    if (!hasData()) {
        speedText_.clear();
        statusText_.clear();
        signalPlot.yAxis.resetDataExtent();
        return;
    }
    // A reference cast throws std::bad_cast for a buffer of another type, whereas draw casts a
    // pointer and falls back to the notice.
    const auto& zelt = dynamic_cast<const k6200::DataBufferZelt&>(*dataBuffer());
    updateView(static_cast<int>(zelt.currentHeader->dataLength), 0.0);
    updateSpeedText();
    updateStatusText();
    signalPlot.yAxis.setDataRange(zelt.minimum, zelt.maximum);
    if (applyTriggerOffset(signalPlot.xAxis, view(), firstUsableIndex(), lastUsableIndex()))
        clampCursor();
}

void CGraphZELT::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    readout_.clear();
    const auto* zelt = dynamic_cast<const k6200::DataBufferZelt*>(dataBuffer());
    if (!hasData() || !zelt || pointCount_ <= 0) {
        drawNotice(canvas, signalPlot, noDataText(subtitle_), unitText_, scheme[ColourScheme::TextNotSelected]);
        return;
    }
    drawAxesAndGrid(canvas, signalPlot);
    signalPlot.selectPlotClip(canvas);
    signalPlot.drawMinMaxEnvelope(canvas, { scheme.channel(0), 1, PenStyle::Solid }, zelt->minimumCurve.data(),
        zelt->maximumCurve.data(), view().start(), view().end());
    drawTriggerMarker(canvas, signalPlot, view());
    // The marks are read through a bare pointer with no length, so there must be a flag for each
    // point: 1000 flags for 1024 points draw none.
    if (zelt->flags.size() >= static_cast<size_t>(pointCount_))
        signalPlot.drawFlagMarks(canvas, { scheme[ColourScheme::Tacho], 1, PenStyle::Solid }, zelt->flags.data(),
            view().start(), view().end());
    const int cursor = view().cursor();
    // With the cursor outside the usable range the curves are not indexed by it, and readout_
    // stays empty.
    if (cursor >= firstUsableIndex() && cursor <= lastUsableIndex()) {
        const double low = zelt->minimumCurve[static_cast<size_t>(cursor)];
        const double high = zelt->maximumCurve[static_cast<size_t>(cursor)];
        readout_ = L"t=" + withUnit(statusValueText(toDisplay(signalPlot.xAxis, cursor)), xUnitText_) + L";Y=("
            + statusValueText(toDisplay(signalPlot.yAxis, low)) + L";"
            + withUnit(statusValueText(toDisplay(signalPlot.yAxis, high)) + L")", unitText_);
        if (cursorType() != TimeCursorType::Single) {
            // The default must be set before the offset is read, because the periodic lines and
            // the period readout both use that offset.
            view().setSecondCursorDefault();
            const int offset = view().secondOffset();
            drawPeriodicLines(canvas, signalPlot, { scheme[ColourScheme::Cursor], 1, PenStyle::Dotted }, cursor, offset,
                view().start(), view().end());
            readout_ += L";" + periodReadout(signalPlot.xAxis, offset, xResolution_, xUnitText_);
        }
        if (showReadouts) {
            const DrawPen marker = signalPlot.style.cursor;
            signalPlot.drawCursorLine(canvas, marker, cursor);
            signalPlot.drawLevelLine(canvas, marker, low);
            signalPlot.drawLevelLine(canvas, marker, high);
        }
    }
    signalPlot.clearClip(canvas);
    drawTexts(canvas);
}
