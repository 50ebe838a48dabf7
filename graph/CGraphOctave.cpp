/*
 * Draws one bar per frequency band and one or two total bars to their right, together with the
 * levels kept in holds_. setup builds the band tables and restores the cursor from the buffer,
 * initAxes applies the view settings, and placeTotals shares the width between bands and totals.
 * Each draw with data feeds the current levels into holds_, and drawCursor writes the cursor back
 * to the buffer for the next setup. For live results draw also starts the timer whose ticks reach
 * fallTick, which lowers the peaks under the buffer's lock and redraws.
 */
#include "graph/CGraphOctave.h"

#include <QTimerEvent>

#include <algorithm>
#include <mutex>

#include "core/buffer/DataBufferOctave.h"
#include "core/measure/OctaveBandCentres.h"
#include "core/measure/TypeParams.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/UnitConversion.h"
#include "core/util/AxisLabelText.h"
#include "graph/model/CursorSteps.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "graph/model/TrendWindow.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

namespace {

// Band centres are nominal frequencies, whatever unit the other graphs show frequencies in.
constexpr std::wstring_view bandFrequencyUnit = L"Hz";

// Gives null for a null buffer as well as for one of another type, so callers test the result just
// once.
const k6200::DataBufferOctave* octaveOf(const k6200::DataBuffer* buffer)
{
    return dynamic_cast<const k6200::DataBufferOctave*>(buffer);
}

// Mode 1 of the trend window counts as browsing. draw then leaves out the holds and peaks and does
// not start the timer.
bool browsingStoredResults()
{
    return trendState().mode == 1;
}

} // namespace

CGraphOctave::CGraphOctave()
{
    heightClass_ = 1;
    // The x axis counts band indexes, and setXAxisFromWindow gives it their exact range, so its
    // ends are not to be rounded.
    bandPlot.xAxis.setNiceRounding(false);
}

// The sampling rate is what setup derives the band frequencies from, so graphs with different
// rates do not link. Without a buffer on either side the answer is no.
bool CGraphOctave::canLinkWith(const CGraph& other) const
{
    return dataBuffer() && other.dataBuffer()
        && dataBuffer()->currentParams->getSamplingRate() == other.dataBuffer()->currentParams->getSamplingRate();
}

bool CGraphOctave::canZoomInY() const
{
    return hasData() && bandPlot.yAxis.isDrawable();
}

bool CGraphOctave::canZoomOutY() const
{
    return hasData() && bandPlot.yAxis.canZoomOut();
}

bool CGraphOctave::canShiftUp() const
{
    return hasData() && bandPlot.yAxis.canShiftUp();
}

bool CGraphOctave::canShiftDown() const
{
    return hasData() && bandPlot.yAxis.canShiftDown();
}

// The step has no lower limit of its own here; drawCursor clamps the cursor to 0 to lastCursor_
// before using it.
void CGraphOctave::cursorLeft(int repeats)
{
    view().cursor() = stepCursorLeft(view().cursor(), repeats);
}

void CGraphOctave::cursorRight(int repeats)
{
    view().cursor() = stepCursorRight(view().cursor(), repeats, lastCursor_);
}

void CGraphOctave::setXAxisFromWindow()
{
    // Ten bands give the range 0 to 9; with no points the range is 0 to 0 instead of ending at -1.
    bandPlot.xAxis.setBandRange(0, std::max(pointCount_ - 1, 0));
}

void CGraphOctave::setup()
{
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const int n = static_cast<int>(params.getDataLength());
    const uint32_t* weighting = params.getFrequencyWeighting();
    const uint32_t* range = params.getOctaveFrequencyRange();
    weighted_ = hasWeightedTotal(weighting ? *weighting : 0, range ? *range : 0);
    // Cursor positions run on past the bands: with n = 30, bands are 0 to 29, the linear total is
    // 30 and the weighted total, if there is one, is 31.
    lastCursor_ = n + (weighted_ ? 1 : 0);
    // weighted_ may have changed since the last layout and decides how much width the bands get,
    // so the stored area is divided again.
    placeTotals();
    CGraphDynamic::setup();
    weightingLabel_ = weighted_ ? frequencyWeightingText(weighting) : std::wstring();
    const auto* octave = params.params<k6200::OctaveParams>();
    bandsPerOctave_ = octave ? octave->getBandsPerOctave() : 1;
    // One entry per band, and none if the length comes out negative. drawCursor indexes both this
    // table and labels_ with the cursor.
    frequencies_.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
    if (n > 0)
        octaveBandFrequencies(params.getSamplingRate(), bandsPerOctave_, frequencies_.data(), n);
    labels_.assign(frequencies_.size(), std::wstring());
    for (size_t i = 0; i < frequencies_.size(); ++i)
        writeAxisLabelText(labels_[i], frequencies_[i], bandsPerOctave_);
    labelsStale_ = true;
    // Undoes what drawCursor stored: graphWord 1 is the linear total, 2 the weighted one, and
    // other values mean a band. A stored 2 without a weighting lands on the linear total, because
    // lastCursor_ is then n. A band is looked up by frequency and not by index, so the cursor
    // stays near the same frequency when the bands change; the max turns a negative search result
    // into band 0.
    const auto* buffer = octaveOf(dataBuffer());
    if (buffer && buffer->graphWord == 1)
        view().cursor() = n;
    else if (buffer && buffer->graphWord == 2)
        view().cursor() = lastCursor_;
    else if (buffer && n > 0)
        view().cursor() = std::max(findNearestIndex(buffer->graphReal, frequencies_.data(), n), 0);
    setXAxisFromWindow();
    const k6200::Unit* unit = dataBuffer()->getUnit(0);
    if (unit && !unit->isNone())
        bandPlot.yAxis.setReference(unit->decibelReference());
}

void CGraphOctave::initAxes()
{
    // The holds survive as long as the number of bands stays the same. Going from 10 to 30 bands,
    // or having no data, empties them, since old levels would not belong to the new bands. The
    // pending flag lets the next live draw start the timer.
    if (!hasData() || holds_.maxHold.size() != static_cast<size_t>(pointCount_)) {
        holds_.reset(pointCount_);
        labelsStale_ = true;
        timerPending_ = true;
    }
    const k6200::GraphViewSettings& settings = viewSettings();
    GraphAxis& y = bandPlot.yAxis;
    y.setUnitFactor(k6200::detectorFactor(0, settings.detector));
    y.setDynamicRange(settings.dbRange);
    // Stored settings are limited to 2 before the cast, so a value such as 7 becomes 2 and not an
    // unlisted enumerator. The range mode below is treated alike.
    y.setScale(static_cast<AxisScale>(std::min<uint32_t>(settings.axisY, 2)));
    y.setRangeMode(static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2)));
    y.setUserRange(0.0, settings.userScale);
    const k6200::Unit* unit = dataBuffer()->getUnit(0);
    unitLine_ = unitLabelText(unit, &settings.detector, &settings.axisY, false, false, false, nullptr);
    // On the axis a level in dB names its reference.
    axisUnit_ = unitLabelText(unit, &settings.detector, &settings.axisY, false, false, true, nullptr);
    // The readout unit is made without the detector, unlike the two texts above.
    readoutUnit_ = unitLabelText(unit, nullptr, &settings.axisY, false, false, false, nullptr);
}

void CGraphOctave::recompute()
{
    if (!hasData()) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        bandPlot.yAxis.resetDataExtent();
        return;
    }
    updateView(static_cast<int>(dataBuffer()->currentHeader->dataLength), 0.0);
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
    const auto* buffer = octaveOf(dataBuffer());
    // overall[2] is the top of the data range; draw takes the two totals from entries 0 and 1.
    if (buffer && buffer->overall)
        bandPlot.yAxis.setDataRange(0.0, buffer->overall[2]);
}

void CGraphOctave::layout(int left, int right, int top, int bottom, int)
{
    // The area is kept so that setup can call placeTotals again without a resize.
    area_ = { left, top, right, bottom };
    placeTotals();
}

// Reserves the right edge for the totals and gives the rest to the bands. For an area 700 wide, d
// is 20: without weighting L spans 677 to 697 and the plot area ends at 674. With weighting the
// weighted bar takes that place, L moves to 652 to 672 and the plot area ends at 649. Below a
// width of 350 the bars stay 10 wide.
void CGraphOctave::placeTotals()
{
    const auto [left, top, right, bottom] = area_;
    // Keeps one line of axis text free above the plot, where drawCursor writes the readout.
    const int plotTop = top + textMeasure().height(GraphFont::Axis);
    const int d = std::max((right - left) / 35, 10);
    int plotRight = right - d - 6;
    // An empty rect marks the weighted bar as absent; the loop at the end passes over it.
    totalRects_[1] = {};
    if (weighted_) {
        totalRects_[1] = { right - d - 3, 0, right - 3, 0 };
        totalRects_[0] = { right - 2 * d - 8, 0, right - d - 8, 0 };
        plotRight = right - 2 * d - 11;
    } else {
        totalRects_[0] = { right - d - 3, 0, right - 3, 0 };
    }
    bandPlot.SignalWindowDynamic::layout(textMeasure(), { left, plotTop, plotRight, bottom }, 0, true);
    // The heights come from plotRect, so this has to follow the layout call.
    for (PixelRect& r : totalRects_) {
        if (r.right > r.left) {
            r.top = bandPlot.plotRect.top;
            r.bottom = bandPlot.plotRect.bottom + 1;
        }
    }
    // Tick positions depend on the plot width, so the next draw must rebuild them.
    labelsStale_ = true;
}

void CGraphOctave::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    auto* buffer = const_cast<k6200::DataBufferOctave*>(octaveOf(dataBuffer()));
    if (!hasData() || !buffer || !buffer->bands || pointCount_ <= 0) {
        readout_.clear();
        drawNotice(canvas, bandPlot, noDataText(subtitle_), unitLine_, scheme[ColourScheme::TextNotSelected]);
        return;
    }
    const double* bands = buffer->bands;
    // Without a weighting the second total is the holds' own marker for no value, not a zero
    // level.
    const double totals[2] = { buffer->overall[0], weighted_ ? buffer->overall[1] : OctaveHolds::none };
    const bool live = !browsingStoredResults();
    // This runs for stored results too, although their holds are not drawn.
    holds_.update(bands, pointCount_, totals[0], totals[1]);

    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    // Ticks are kept between draws and rebuilt just after the bands, the holds or the layout have
    // changed.
    if (labelsStale_) {
        bandPlot.makeIndexTicks(
            ticks_, canvas.measure(), frequencies_.data(), pointCount_, 0, pointCount_ - 1, bandsPerOctave_);
        labelsStale_ = false;
    }
    const auto centre = [](const PixelRect& r) { return (r.left + r.right) / 2; };
    // The axis runs on beneath the totals to the right edge of the last one, and the grid below
    // uses the same edge.
    bandPlot.drawXAxisWithMarks(canvas, ticks_, totalRects_[weighted_ ? 1 : 0].right, centre(totalRects_[0]), L"L",
        weighted_ ? centre(totalRects_[1]) : 0, weightingLabel_);
    bandPlot.drawYAxis(canvas, bandPlot.plotRect);
    bandPlot.drawAxisUnits(canvas, bandFrequencyUnit, axisUnit_);
    if (GlobalSettings::live().graphGrid)
        bandPlot.drawYGrid(canvas,
            { bandPlot.plotRect.left, bandPlot.plotRect.top, totalRects_[weighted_ ? 1 : 0].right,
                bandPlot.plotRect.bottom },
            false);

    const uint32_t colour = scheme.channel(0);
    canvas.setPen({ colour, 1, PenStyle::Solid });
    canvas.setBrush({ colour, false });
    // The clip covers the bands. The totals stand outside plotRect, so the clip must be cleared
    // before they are drawn, or they would be cut away.
    bandPlot.selectPlotClip(canvas);
    bandPlot.drawBandBars(canvas, bands, 0, pointCount_ - 1);
    bandPlot.clearClip(canvas);
    for (int k = 0; k < (weighted_ ? 2 : 1); ++k)
        bandPlot.drawBarInRect(canvas, totalRects_[k], totals[k]);
    if (live) {
        bandPlot.selectPlotClip(canvas);
        bandPlot.drawLevelSteps(canvas, holds_.maxHold.data(), 0, pointCount_ - 1);
        bandPlot.clearClip(canvas);
        for (int k = 0; k < (weighted_ ? 2 : 1); ++k)
            bandPlot.drawLevelSegment(canvas, totalRects_[k].left, totalRects_[k].right - 1, holds_.maxTotals[k]);
        // The timer starts from drawing, so a graph that is hidden or showing stored results does
        // not start one.
        if (timerPending_ && isShown()) {
            timer_ = startTimer(200);
            timerPending_ = false;
        }
    }
    // The cursor goes before the falling peaks, so that the highlighted bar does not cover their
    // lines.
    drawCursor(canvas, bands, totals, live);
    if (live) {
        canvas.setPen(bandPlot.style.cursor);
        bandPlot.selectPlotClip(canvas);
        bandPlot.drawLevelSteps(canvas, holds_.falling.data(), 0, pointCount_ - 1);
        bandPlot.clearClip(canvas);
        for (int k = 0; k < (weighted_ ? 2 : 1); ++k)
            bandPlot.drawLevelSegment(canvas, totalRects_[k].left, totalRects_[k].right - 1, holds_.fallingTotals[k]);
    }
}

void CGraphOctave::drawCursor(Canvas& canvas, const double* bands, const double* totals, bool live)
{
    auto* buffer = const_cast<k6200::DataBufferOctave*>(octaveOf(dataBuffer()));
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const int n = pointCount_;
    int& cursor = view().cursor();
    // cursor is a reference into the view, so the clamped value is kept. A cursor at 35 with
    // lastCursor_ 31 becomes 31.
    cursor = std::clamp(cursor, 0, lastCursor_);
    const auto value = [&](double v) { return withUnit(statusValueText(toDisplay(bandPlot.yAxis, v)), readoutUnit_); };
    canvas.setPen({ scheme[ColourScheme::Cursor], 1, PenStyle::Solid });
    canvas.setBrush({ scheme[ColourScheme::GraphSelected], false });
    if (cursor < n) {
        // Word 0 together with the frequency records a band cursor in the form that setup reads
        // back.
        buffer->graphWord = 0;
        buffer->graphReal = frequencies_[static_cast<size_t>(cursor)];
        readout_ = L"f=" + withUnit(labels_[static_cast<size_t>(cursor)], bandFrequencyUnit) + L";Y=" + value(bands[cursor]);
        if (live)
            readout_ += L";Ymax=" + value(holds_.maxHold[static_cast<size_t>(cursor)]);
        bandPlot.selectPlotClip(canvas);
        bandPlot.drawBarCursor(canvas, cursor, bands[cursor], bandPlot.plotRect.right);
        bandPlot.clearClip(canvas);
    } else {
        // With n = 30, cursor 30 gives k = 0 and stores word 1, and cursor 31 gives k = 1 and
        // stores word 2.
        const int k = cursor == n ? 0 : 1;
        buffer->graphWord = static_cast<uint32_t>(k + 1);
        const std::wstring& label = k == 0 ? std::wstring(L"L") : weightingLabel_;
        readout_ = label + L"=" + value(totals[k]);
        if (live)
            readout_ += L";" + label + L"max=" + value(holds_.maxTotals[k]);
        // Paints the total a second time with the selection brush, which marks it as chosen.
        bandPlot.drawBarInRect(canvas, totalRects_[k], totals[k]);
    }
    // Tested after the marking and after readout_ is filled, so readout() still returns the text
    // when readouts are hidden.
    if (!showReadouts)
        return;
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    const PixelRect line { area_.left, area_.top, area_.right, bandPlot.plotRect.top };
    canvas.textInRect(line, readout_, TextAlign::Right | TextAlign::VCentre);
    if (!statusText_.empty()) {
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        canvas.text(area_.right - 2, bandPlot.plotRect.top, statusText_, TextAlign::Right | TextAlign::Top);
    }
}

void CGraphOctave::fallTick()
{
    if (!dataBuffer())
        return;
    // Held over the data test, the fall and the redraw, so the buffer cannot change between them
    // for others that take this lock. redrawLocked is called with the lock already taken.
    std::lock_guard lock(*dataBuffer());
    // With the data gone the timer stops itself, and the pending flag lets a later live draw start
    // it again.
    if (!hasData()) {
        if (timer_ != 0)
            killTimer(timer_);
        timer_ = 0;
        timerPending_ = true;
        return;
    }
    holds_.fall(bandPlot.yAxis);
    redrawLocked();
}

void CGraphOctave::timerEvent(QTimerEvent* event)
{
    // Other timers of the same object also arrive here, so the id is compared.
    if (event->timerId() == timer_)
        fallTick();
}
