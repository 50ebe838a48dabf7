/*
 * Shows one spectrum in one of three views picked by the view settings: amplitude, phase, or the
 * samples in the buffer's work array over time. The two frequency views share the window and
 * cursor of view(), while the time view has its own in timeView_, so the X and cursor keys first
 * ask isTimeView. setup binds the time window and sets its units, initAxes applies the view
 * settings, and recompute resets the cached totals and sets the data ranges. The draw methods fill
 * those caches when needed and make the read-out before drawTexts prints it.
 */
#include "graph/CGraphSpectrum.h"

#include <algorithm>
#include <cmath>

#include "core/buffer/DataBufferSpec.h"
#include "core/measure/WindowParam.h"
#include "core/result/ResultHeader.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/BearingSetting.h"
#include "core/project/GraphViewSettings.h"
#include "core/result/ReferenceSpectrum.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/units/UnitConversion.h"
#include "graph/model/ReadoutText.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/SynchTableTexts.h"
#include "ui/resources/GuiResources.h"

namespace {

// Row 0 holds the column heads, which leaves five rows for peaks.
constexpr int peakRows = 6;
constexpr int peakCount = peakRows - 1;
// Longer results show their time axis in seconds.
constexpr double millisecondsUpTo = 5.0;

std::wstring withOrder(const std::wstring& f, double speed, double order, const std::wstring& rest)
{
    // A speed of 0 means that there is no order to show, since the order is a frequency divided by
    // the speed.
    return speed != 0.0 ? L"f=" + f + L";ord=" + fixed3TrimmedText(order) + L";" + rest : L"f=" + f + L";" + rest;
}

} // namespace

CGraphSpectrum::CGraphSpectrum()
    : timeView_(unboundTime_)
{
    // The phase axis gets its range from initAxes and must not be zoomed; the tests for the Y keys
    // refuse the phase view as well.
    heightClass_ = 1;
    phasePlot.yAxis.setRangeMode(AxisRangeMode::User);
    phasePlot.yAxis.setZoomable(false);
}

k6200::DataBufferSpec* CGraphSpectrum::spec() const
{
    // Null when there is no buffer or it is of another type.
    return dynamic_cast<k6200::DataBufferSpec*>(dataBuffer());
}

const k6200::ReferenceSpectrum* CGraphSpectrum::reference() const
{
    return dataBuffer() ? dynamic_cast<const k6200::ReferenceSpectrum*>(dataBuffer()->reference.get()) : nullptr;
}

int CGraphSpectrum::timeCount() const
{
    const k6200::DataBufferSpec* s = spec();
    // The smaller of the stated length and the array's real size, so that an index below the
    // result is valid in work. Without a spectrum buffer it is 0, which the time view treats as no
    // data.
    return s ? static_cast<int>(std::min<size_t>(s->workLength, s->work.size())) : 0;
}

void CGraphSpectrum::setBareDisplay()
{
    // With titleLine_ off, drawTexts leaves out the read-out and the status, and drawAmplitudeView
    // leaves out the bearing marks and the tables.
    titleLine_ = false;
    showResolution_ = false;
    axes_ = false;
}

bool CGraphSpectrum::isTimeView() const
{
    return dataBuffer() && viewSettings().trendSpectrumView == 1;
}

bool CGraphSpectrum::isPhaseView() const
{
    return dataBuffer() && viewSettings().trendSpectrumView == 2;
}

bool CGraphSpectrum::usableSecondCursor() const
{
    // Kind 2 repeats lines at equal steps on both sides of the cursor, and kind 3 spans a band
    // from the cursor upwards. The other kinds have no second cursor.
    const uint32_t kind = viewSettings().spectrumCursor;
    return hasData() && !isTimeView() && (kind == 2 || kind == 3);
}

// ---- tests

bool CGraphSpectrum::canMoveSecondCursorLeft() const
{
    return usableSecondCursor() && view().secondOffset() > 1;
}

bool CGraphSpectrum::canMoveSecondCursorRight() const
{
    if (!usableSecondCursor())
        return false;
    const int offset = view().secondOffset();
    // For kind 2 the offset is a spacing and may grow up to the last index wherever the cursor
    // stands. For kind 3 it is a band width that has to fit above the cursor: with last_ = 400 and
    // the cursor at 390 the band ends at 10 lines.
    return viewSettings().spectrumCursor == 2 ? offset < lastUsableIndex() : view().cursor() + offset < last_;
}

bool CGraphSpectrum::canMoveCursorRight() const
{
    if (isTimeView())
        return hasData() && timeView_.cursor() < timeView_.fullEnd();
    return CGraphDynamic::canMoveCursorRight();
}

bool CGraphSpectrum::canMoveCursorLeft() const
{
    if (isTimeView())
        return hasData() && timeView_.cursor() > timeView_.fullStart();
    return CGraphDynamic::canMoveCursorLeft();
}

bool CGraphSpectrum::canZoomInX() const
{
    if (isTimeView())
        return hasData() && timeView_.width() > leastWidth_;
    return CGraphDynamic::canZoomInX();
}

bool CGraphSpectrum::canZoomOutX() const
{
    if (isTimeView())
        return hasData() && (timeView_.start() > timeView_.fullStart() || timeView_.end() < timeView_.fullEnd());
    return CGraphDynamic::canZoomOutX();
}

bool CGraphSpectrum::canShiftLeft() const
{
    if (isTimeView())
        return hasData() && timeView_.start() > timeView_.fullStart();
    return CGraphDynamic::canShiftLeft();
}

bool CGraphSpectrum::canShiftRight() const
{
    if (isTimeView())
        return hasData() && timeView_.end() < timeView_.fullEnd();
    return CGraphDynamic::canShiftRight();
}

bool CGraphSpectrum::canZoomInY() const
{
    // The Y keys have no effect on the phase view, whose axis is not zoomable.
    return hasData() && !isPhaseView() && yPlot().yAxis.isDrawable();
}

bool CGraphSpectrum::canZoomOutY() const
{
    return hasData() && !isPhaseView() && yPlot().yAxis.canZoomOut();
}

bool CGraphSpectrum::canShiftUp() const
{
    return hasData() && !isPhaseView() && yPlot().yAxis.canShiftUp();
}

bool CGraphSpectrum::canShiftDown() const
{
    return hasData() && !isPhaseView() && yPlot().yAxis.canShiftDown();
}

int CGraphSpectrum::lastUsableIndex() const
{
    // The band cursor needs room for its whole band above the main cursor: last_ = 400 and an
    // offset of 30 give 370. A band wider than the data gives first_, not an index before it.
    if (dataBuffer() && viewSettings().spectrumCursor == 3 && !isTimeView())
        return std::max(last_ - view().secondOffset(), first_);
    return last_;
}

// ---- actions

void CGraphSpectrum::cursorLeft(int repeats)
{
    if (!isTimeView()) {
        CGraph::cursorLeft(repeats);
        return;
    }
    // From here on the samples are read through spec(), so in the time view a spectrum buffer must
    // be set when a cursor key is handled.
    const bool stepMode = GlobalSettings::live().cursorType == 0;
    timeView_.cursor() = timePlot.previousCursorIndex(spec()->work.data(), timeView_.fullStart(), timeView_.fullEnd(),
        timeView_.cursor(), timeView_.start(), timeView_.end(), repeats, stepMode, true);
    applySecondViewCursor();
}

void CGraphSpectrum::cursorRight(int repeats)
{
    if (!isTimeView()) {
        CGraph::cursorRight(repeats);
        return;
    }
    const bool stepMode = GlobalSettings::live().cursorType == 0;
    timeView_.cursor() = timePlot.nextCursorIndex(spec()->work.data(), timeView_.fullStart(), timeView_.fullEnd(),
        timeView_.cursor(), timeView_.start(), timeView_.end(), repeats, stepMode, true);
    applySecondViewCursor();
}

void CGraphSpectrum::applySecondViewCursor()
{
    // Both cursor moves of the time view end here. The order matters: the window is centred on the
    // limited cursor, and the axis is then set from the moved window.
    timeView_.cursor() = std::clamp(timeView_.cursor(), timeView_.fullStart(), timeView_.fullEnd());
    timeView_.centreOnCursor();
    setTimeAxisFromWindow();
}

void CGraphSpectrum::moveSecondCursorLeft(int repeats)
{
    if (!usableSecondCursor())
        return;
    // The least offset is 1; with 0 the marker lines of kind 2 would all fall on the main cursor.
    view().secondOffset() = std::max(view().secondOffset() - stepsToIndexes(repeats), 1);
}

void CGraphSpectrum::moveSecondCursorRight(int repeats)
{
    if (!usableSecondCursor())
        return;
    const int offset = view().secondOffset() + stepsToIndexes(repeats);
    // The same limits as in canMoveSecondCursorRight. For a band with the cursor at 390, last_ =
    // 400 and an offset of 8, a step of 5 indexes would give 13 and is cut to 10.
    const int limit = viewSettings().spectrumCursor == 2 ? lastUsableIndex() : last_ - view().cursor();
    view().secondOffset() = std::min(offset, limit);
}

void CGraphSpectrum::zoomInX()
{
    if (!isTimeView()) {
        CGraph::zoomInX();
        return;
    }
    timeView_.zoomInAt();
    // The axis is given its range as numbers, so each change of timeView_ has to be passed on to
    // it, or the curve would be drawn on the old scale.
    setTimeAxisFromWindow();
}

void CGraphSpectrum::zoomOutX()
{
    if (!isTimeView()) {
        CGraph::zoomOutX();
        return;
    }
    timeView_.zoomOutAt();
    setTimeAxisFromWindow();
}

void CGraphSpectrum::shiftLeft(int repeats)
{
    if (!isTimeView()) {
        CGraph::shiftLeft(repeats);
        return;
    }
    timeView_.shiftLeft();
    setTimeAxisFromWindow();
}

void CGraphSpectrum::shiftRight(int repeats)
{
    if (!isTimeView()) {
        CGraph::shiftRight(repeats);
        return;
    }
    timeView_.shiftRight();
    setTimeAxisFromWindow();
}

void CGraphSpectrum::zoomInY()
{
    // The amplitude range starts at 0, so its zoom is taken at 0; the time signal's range lies on
    // both sides of zero and uses the plain zoom.
    if (isTimeView())
        timePlot.yAxis.zoomIn();
    else
        amplitudePlot.yAxis.zoomInAt(0.0);
}

void CGraphSpectrum::zoomOutY()
{
    if (isTimeView())
        timePlot.yAxis.zoomOut();
    else
        amplitudePlot.yAxis.zoomOutAt(0.0);
}

void CGraphSpectrum::shiftUp(int)
{
    yPlot().yAxis.shiftUp();
}

void CGraphSpectrum::shiftDown(int)
{
    yPlot().yAxis.shiftDown();
}

void CGraphSpectrum::setXAxisFromWindow()
{
    // Both plots follow the one window, so a switch between amplitude and phase shows the same
    // lines.
    amplitudePlot.xAxis.setUserRange(view().start(), view().end());
    phasePlot.xAxis.setUserRange(view().start(), view().end());
}

void CGraphSpectrum::setTimeAxisFromWindow()
{
    timePlot.xAxis.setUserRange(timeView_.start(), timeView_.end());
}

// ---- set-up

void CGraphSpectrum::setup()
{
    CGraphDynamic::setup();
    k6200::DataBufferSpec* s = spec();
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const double period = params.getSamplePeriod();
    if (s) {
        // Replaces the placeholder from the constructor with a window on the state kept in the
        // buffer. This has to come before setTimeAxisFromWindow below, which reads the window.
        timeView_ = ViewWindow(s->secondViewState);
        if (timeCount() > 0)
            timeView_.setAxis(timeCount(), period, 0.0);
    }
    // 1024 samples of 0.001 s last 1.024 s and are shown in milliseconds; 8192 samples last 8.192
    // s and are shown in seconds. The unit factor turns a sample index into the unit chosen here.
    const bool seconds = timeCount() * period > millisecondsUpTo;
    timeUnitText_ = seconds ? L"s" : L"ms";
    timePlot.xAxis.setUnitFactor(seconds ? period : period * 1000.0);
    setTimeAxisFromWindow();
    if (const k6200::Unit* unit = params.getUnit(); unit && !unit->isNone())
        amplitudePlot.yAxis.setReference(unit->decibelReference());
    synchTable_.init(5, 3);
}

void CGraphSpectrum::initAxes()
{
    const k6200::GraphViewSettings& v = viewSettings();
    // The settings hold plain numbers, so a value above 2 is taken as 2 before the cast to the
    // enum; the Y scale below is treated in the same way.
    const auto rangeMode = static_cast<AxisRangeMode>(std::min<uint32_t>(v.scaleMode, 2));
    GraphAxis& y = amplitudePlot.yAxis;
    // The stored amplitudes stay as they are. The detector's factor is applied by the axis, and
    // the tables and the read-out multiply by the same unitFactor, so the three agree.
    y.setUnitFactor(k6200::detectorFactor(0, v.detector));
    y.setDynamicRange(v.dbRange);
    y.setScale(static_cast<AxisScale>(std::min<uint32_t>(v.axisY, 2)));
    y.setRangeMode(rangeMode);
    y.setUserRange(0.0, v.userScale);
    frequencyUnit_ = k6200::frequencyUnitName();
    // The axis counts in lines, so the window's offset is divided by the line spacing: an offset
    // of 100 at 0.5 per line is 200 lines. A resolution of 0 would make this a division by zero
    // and gives no offset.
    const double offset = xResolution_ != 0.0 ? view().offset() / xResolution_ : 0.0;
    for (SignalWindowDynamic* plot : { &amplitudePlot, &phasePlot }) {
        GraphAxis& x = plot->xAxis;
        // Unlike the Y axis, the X axis takes only 0 and 1 as they are; a higher value falls back
        // to linear.
        x.setScale(v.axisX <= 1 ? static_cast<AxisScale>(v.axisX) : AxisScale::Linear);
        x.setUnitFactor(k6200::frequencyUnitFactor() * xResolution_);
        x.setUnitOffset(offset);
    }
    phasePlot.setPhaseAxis(GlobalSettings::live().phaseRange != 0);
    const k6200::Unit* unit = dataBuffer()->currentParams->getUnit();
    unitLabel_ = unit && !unit->isNone()
        ? unitLabelText(unit, &v.detector, &v.axisY, false, false, false, nullptr)
        : std::wstring();
    // The cached cursor text contains the units, which are not part of its key, so it has to be
    // dropped here whenever the settings are applied.
    cursorReadout_.clear();
    readoutUnit_ = unit && !unit->isNone() ? unitLabelText(unit, nullptr, &v.axisY, false, false, false, nullptr)
                                           : std::wstring();
    // The user scale runs from 0 up and belongs to the amplitude; the time plot needs both signs
    // and follows its data instead.
    timePlot.yAxis.setRangeMode(rangeMode == AxisRangeMode::User ? AxisRangeMode::Data : rangeMode);
    setXAxisFromWindow();
    setTimeAxisFromWindow();
}

void CGraphSpectrum::recompute()
{
    // -1 marks a total as not yet computed. A real RMS or peak is not negative, so the draw
    // methods test for values below 0 and compute each total once per data set.
    totalRms_ = timeRms_ = timePeak_ = -1.0;
    synchEnergy_.valid = false;
    const k6200::DataBufferSpec* s = spec();
    if (!hasData() || !s || pointCount_ <= 0) {
        readout_.clear();
        averagesText_.clear();
        speedText_.clear();
        return;
    }
    const double* values = s->amplitude.data();
    double top = *std::max_element(values, values + pointCount_);
    // A reference counts only if it has as many lines as the spectrum. Its maximum then joins the
    // range, so that neither curve is cut off: tops of 3 and 5 give 5.
    if (const k6200::ReferenceSpectrum* ref = reference(); ref && ref->data.size() == static_cast<size_t>(pointCount_))
        top = std::max(top, ref->maximum);
    amplitudePlot.yAxis.setDataRange(0.0, top);
    timePlot.yAxis.setDataRange(-s->scale, s->scale);
    updateAveragesText();
    updateSpeedText();
    if (timeCount() > 0) {
        // The number of samples may have changed with the data, so the window is set up again
        // before the trigger offset and the axis are derived from it.
        timeView_.setAxis(timeCount(), dataBuffer()->currentParams->getSamplePeriod(), 0.0);
        applyTriggerOffset(timePlot.xAxis, timeView_, timeView_.fullStart(), timeView_.fullEnd());
    }
    setTimeAxisFromWindow();
    // The texts of the peak table are made here, so that drawTables has only to paint them.
    if (viewSettings().peaksList)
        fillPeakTable();
}

void CGraphSpectrum::computeTotalRms()
{
    // Needs a spectrum buffer; both ways to this line lie behind the tests at the start of
    // drawAmplitudeView.
    if (totalRms_ < 0.0)
        totalRms_ = std::sqrt(spec()->getTotalEnergy());
}

void CGraphSpectrum::fillPeakTable()
{
    const GraphFont font = GraphFont::Axis;
    peakTable_.init(peakRows, 2);
    peakTable_.setCell(textMeasure(), font, frequencyUnit_, 0, 0, false);
    peakTable_.setCell(textMeasure(), font, unitLabel_, 0, 1, true);
    k6200::SpectrumPeak peaks[peakCount];
    spec()->findPeaks(peaks, peakCount);
    // On an axis mapping toPixelF turns a line index into the value shown at the axis, here a
    // frequency and not a screen position; fromPixelF goes the other way.
    const Transform& x = amplitudePlot.xAxis.scaleMapping();
    const double factor = amplitudePlot.yAxis.unitFactor();
    for (int i = 0; i < peakCount; ++i) {
        peakTable_.setCell(textMeasure(), font, statusValueText(x.toPixelF(peaks[i].line)), i + 1, 0, true);
        peakTable_.setCell(textMeasure(), font, statusValueText(peaks[i].amplitude * factor), i + 1, 1, true);
    }
}

void CGraphSpectrum::fillSynchTable()
{
    const GraphFont font = GraphFont::Axis;
    synchTable_.init(5, 3);
    synchTable_.setCell(textMeasure(), font, unitLabel_, 0, 1, true);
    synchTable_.setCell(textMeasure(), font, L"%", 0, 2, true);
    const std::wstring names[] = { SynchTableTexts.SubSynch, SynchTableTexts.Synch, SynchTableTexts.NonSynch,
        SynchTableTexts.Elect };
    // The split is kept until recompute clears its valid flag; the cell texts below are made anew
    // at each drawing.
    if (!synchEnergy_.valid) {
        computeTotalRms();
        const GlobalSettings& g = GlobalSettings::live();
        // The band is the larger of a fixed number of lines and a width in Hz turned into lines.
        // With bandHz = 2, a spacing of 0.5 and bandLines = 3 it is max(3, 4 + 1) = 5, and compute
        // gets the half, 5 / 2 = 2.
        const int lines = std::max(g.bandLines, static_cast<int>(std::lround(g.bandHz / xResolution_)) + 1);
        const k6200::DataBufferSpec& s = *spec();
        const k6200::WindowParam* window = dataBuffer()->currentParams->getWindow();
        // 1 is the noise bandwidth of a rectangular window, used here when there is no window
        // setting.
        const double noise = window ? window->noiseBandwidth() : 1.0;
        synchEnergy_.compute(s.amplitude.data(), pointCount_, totalRms_, view().offset(), xResolution_, speed(),
            g.utilityFreq, noise, lines / 2);
    }
    // The order has to match names above, since the loop reads both arrays with the same index.
    const EnergySplit::Share shares[]
        = { synchEnergy_.subsynchronous, synchEnergy_.synchronous, synchEnergy_.rest, synchEnergy_.harmonicsOfG };
    const double factor = amplitudePlot.yAxis.unitFactor();
    for (int i = 0; i < 4; ++i) {
        synchTable_.setCell(textMeasure(), font, names[i], i + 1, 0, true);
        synchTable_.setCell(textMeasure(), font, statusValueText(shares[i].rms * factor), i + 1, 1, true);
        synchTable_.setCell(textMeasure(), font, statusValueText(shares[i].percent), i + 1, 2, true);
    }
}

// ---- drawing

void CGraphSpectrum::layout(int left, int right, int top, int bottom, int)
{
    // The three plots lie on the same rectangle, so a change of view needs no new layout.
    for (SignalWindowDynamic* plot : { &amplitudePlot, &phasePlot, &timePlot })
        plot->layout(textMeasure(), { left, top, right, bottom }, 2, axes_);
}

void CGraphSpectrum::draw(Canvas& canvas)
{
    if (isTimeView())
        drawTimeView(canvas);
    else if (isPhaseView())
        drawPhaseView(canvas);
    else
        drawAmplitudeView(canvas);
}

void CGraphSpectrum::drawNoData(Canvas& canvas, const SignalWindowDynamic& plot, const std::wstring& unitText)
{
    // Values read from earlier data must not stay in the read-out once there is nothing to show.
    readout_.clear();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    std::wstring caption = ErrorTexts.NoData;
    if (!subtitle_.empty())
        caption += L" - " + subtitle_;
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Title);
    plot.drawTextInPlot(canvas, caption);
    if (!unitText.empty()) {
        canvas.setFont(GraphFont::Axis);
        plot.drawTextLine(canvas, L"U:" + unitText, 0);
    }
}

void CGraphSpectrum::drawAxes(Canvas& canvas, SignalWindowDynamic& plot, bool grid)
{
    if (!axes_)
        return;
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    plot.drawXAxis(canvas, plot.plotRect);
    plot.drawYAxis(canvas, plot.plotRect);
    // The grid needs both the caller's flag and the global setting. The frequency views pass true
    // only for cursor kind 0, because the other kinds can add dotted vertical lines that look like
    // the grid.
    if (grid && GlobalSettings::live().graphGrid) {
        canvas.setPen({ scheme[ColourScheme::Grid], 1, PenStyle::Dotted });
        plot.drawXGrid(canvas, plot.plotRect, true);
        plot.drawYGrid(canvas, plot.plotRect, true);
    }
}

void CGraphSpectrum::drawTexts(
    Canvas& canvas, const SignalWindowDynamic& plot, const std::wstring& yTitle, const std::wstring& xTitle)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    if (axes_) {
        plot.drawAxisUnits(canvas, xTitle, yTitle);
    }
    if (!titleLine_)
        return;
    // The Y unit matters for the placement only if it is drawn, so an empty one is passed without
    // axes.
    const int line = readoutLine(plot, axes_ ? std::wstring_view(yTitle) : std::wstring_view());
    canvas.setFont(GraphFont::Readout);
    // On the graph's background, so that the grid, the cursor and the harmonic marks pass beneath.
    CanvasStateGuard keep(canvas);
    canvas.setTextBackground(true, canvas.backgroundColour());
    plot.drawTextLineRight(canvas, readout_, line);
    if (!statusText_.empty()) {
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        plot.drawTextLineRight(canvas, statusText_, line + 1);
    }
}

int CGraphSpectrum::readoutLine(const SignalWindowDynamic& plot, std::wstring_view yUnit)
{
    // The placed members hold the inputs of the last placement, which is reused while they are
    // unchanged. If the plot's readoutLine comes to depend on anything more, that must be compared
    // here too, or an outdated line would be returned.
    if (readout_ != placedReadout_ || yUnit != placedUnit_ || plot.textRect != placedText_ || plot.plotRect != placedPlot_) {
        placedReadout_ = readout_;
        placedUnit_ = yUnit;
        placedText_ = plot.textRect;
        placedPlot_ = plot.plotRect;
        placedLine_ = plot.readoutLine(textMeasure(), GraphFont::Readout, readout_, yUnit);
    }
    return placedLine_;
}

void CGraphSpectrum::drawAmplitudeView(Canvas& canvas)
{
    const k6200::DataBufferSpec* s = spec();
    if (!hasData() || !s || pointCount_ <= 0) {
        drawNoData(canvas, amplitudePlot, unitLabel_);
        return;
    }
    // Has to come before drawSpectrumCursor, which prints totalRms_ but does not compute it.
    computeTotalRms();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const k6200::GraphViewSettings& v = viewSettings();
    drawAxes(canvas, amplitudePlot, v.spectrumCursor == 0);
    amplitudePlot.selectPlotClip(canvas);
    const DrawPen pen { scheme[ColourScheme::Signal1], 1, PenStyle::Solid };
    if (v.graphLines == 1)
        amplitudePlot.drawStems(canvas, pen, s->amplitude.data(), view().start(), view().end());
    else
        amplitudePlot.drawCurve(canvas, pen, s->amplitude.data(), view().start(), view().end());
    // Both curves are drawn over the same index range, which is valid for the reference only when
    // the lengths are equal.
    if (const k6200::ReferenceSpectrum* ref = reference(); ref && ref->data.size() == static_cast<size_t>(pointCount_))
        amplitudePlot.drawCurve(
            canvas, { scheme[ColourScheme::Reference], 1, PenStyle::Solid }, ref->data.data(), view().start(), view().end());
    drawSpectrumCursor(canvas, amplitudePlot, s->amplitude.data(), false);
    if (titleLine_) {
        drawBearingMarkers(canvas);
        drawTables(canvas);
    }
    // The clip has to go before the texts, because the axis units can lie outside the plot area.
    amplitudePlot.clearClip(canvas);
    drawTexts(canvas, amplitudePlot, unitLabel_, frequencyUnit_);
}

void CGraphSpectrum::drawPhaseView(Canvas& canvas)
{
    k6200::DataBufferSpec* s = spec();
    if (!hasData() || !s || pointCount_ <= 0) {
        drawNoData(canvas, phasePlot, L"\u00B0");
        return;
    }
    const double* phases = s->phases();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawAxes(canvas, phasePlot, viewSettings().spectrumCursor == 0);
    phasePlot.selectPlotClip(canvas);
    phasePlot.drawCurve(
        canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, phases, view().start(), view().end());
    drawSpectrumCursor(canvas, phasePlot, phases, true);
    phasePlot.clearClip(canvas);
    drawTexts(canvas, phasePlot, L"\u00B0", frequencyUnit_);
}

void CGraphSpectrum::drawTimeView(Canvas& canvas)
{
    const k6200::DataBufferSpec* s = spec();
    const int count = timeCount();
    if (!hasData() || !s || count <= 0) {
        drawNoData(canvas, timePlot, unitLabel_);
        return;
    }
    const double* values = s->work.data();
    // The totals cover the full range and not the visible part, so zooming does not change them.
    if (timeRms_ < 0.0) {
        timeRms_ = rmsInRange(values, timeView_.fullStart(), timeView_.fullEnd(), count, 0.0);
        timePeak_ = peakInRange(values, timeView_.fullStart(), timeView_.fullEnd(), count, 0.0);
    }
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawAxes(canvas, timePlot, true);
    timePlot.selectPlotClip(canvas);
    timePlot.drawCurve(canvas, { scheme[ColourScheme::Signal1], 1, PenStyle::Solid }, values, timeView_.start(),
        timeView_.end());
    drawTriggerMarker(canvas, timePlot, timeView_);
    drawAnalysisWindow(canvas, count);
    // The index is limited to the samples present because values is read with it directly.
    const int cursor = std::clamp(timeView_.cursor(), 0, count - 1);
    const GlobalSettings& g = GlobalSettings::live();
    timePlot.drawCursorCross(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, cursor, values[cursor],
        g.showCursorValues, g.showCursorValues);
    timePlot.clearClip(canvas);
    const double factor = timePlot.yAxis.unitFactor();
    const k6200::Unit* unit = dataBuffer()->currentParams->getUnit();
    const std::wstring valueUnit = unit && !unit->isNone() ? unitText(unit) : std::wstring();
    const auto value = [&](double v) { return withUnit(statusValueText(v * factor), valueUnit); };
    readout_ = L"t=" + withUnit(fixed4TrimmedText(timePlot.xAxis.scaleMapping().toPixelF(cursor)), timeUnitText_)
        + L";Y=" + value(values[cursor]) + L";totRMS=" + value(timeRms_) + L";tot0P=" + value(timePeak_);
    drawTexts(canvas, timePlot, unitLabel_, timeUnitText_);
}

void CGraphSpectrum::drawAnalysisWindow(Canvas& canvas, int count)
{
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const k6200::WindowParam* w = params.getWindow();
    const double period = params.getSamplePeriodMs();
    // Only the transient and the exponential window are drawn over the signal. The test of the
    // period also protects the divisions below.
    if (!w || period <= 0.0 || (w->type != k6200::WindowTransient && w->type != k6200::WindowExponential))
        return;
    // Shift and length are in milliseconds and become samples: at 0.5 ms per sample a shift of 10
    // ms starts the window 20 samples after the trigger, and a length of 100 ms spans 200 samples.
    const int start = triggerIndex() + static_cast<int>(w->shift / period);
    const int length = static_cast<int>(w->length / period);
    timePlot.style.cursor = { GuiResources::instance().scheme()[ColourScheme::Trigger], 1, PenStyle::Solid };
    if (w->type == k6200::WindowTransient)
        timePlot.drawWindowBox(canvas, start, start + length);
    else
        timePlot.drawExponentialWindow(canvas, start, start + length, std::min(timeView_.end(), count - 1));
}

void CGraphSpectrum::drawSpectrumCursor(Canvas& canvas, const SignalWindowDynamic& plot, const double* values, bool phase)
{
    const int cursor = view().cursor();
    // Without a valid index nothing is drawn and the read-out is emptied; the test also keeps
    // values[cursor] below within the data.
    if (cursor < view().fullStart() || cursor > view().fullEnd() || cursor > last_) {
        readout_.clear();
        return;
    }
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const DrawPen cursorPen { scheme[ColourScheme::Cursor], 1, PenStyle::Solid };
    const DrawPen markerPen { scheme[ColourScheme::Cursor], 1, PenStyle::Dotted };
    const uint32_t kind = viewSettings().spectrumCursor;
    const Transform& x = plot.xAxis.scaleMapping();
    const double f = x.toPixelF(cursor);
    const double s = speed();
    const double order = s != 0.0 ? cursor * xResolution_ / s : 0.0;
    double y = values[cursor];
    // Marks the 2nd to the 10th multiple of the cursor's frequency: 50 Hz gives 100, 150 and so on
    // up to 500 Hz. The multiples are formed in axis units and mapped back to lines, so an offset
    // of the axis is taken into account. At 0 there is nothing to multiply, and the first multiple
    // past the visible end stops the loop, as the later ones lie farther out.
    if (kind == 1 && f > 0.0) {
        canvas.setPen(markerPen);
        for (int k = 2; k <= 10; ++k) {
            const double line = x.fromPixelF(k * f);
            if (line > view().end())
                break;
            plot.drawVerticalLineAt(canvas, line);
        }
    } else if (kind == 2 || kind == 3) {
        // Has to run before the offset is read, here and for delta further down.
        view().setSecondCursorDefault();
        const int offset = view().secondOffset();
        canvas.setPen(markerPen);
        if (kind == 2) {
            // Up to five lines on each side, ending at the edges of the window: with the cursor at
            // 100 and an offset of 20 they stand at 120 to 200 and at 80 down to 0.
            for (int i = 1; i <= 5 && cursor + i * offset <= view().end(); ++i)
                plot.drawVerticalLineAt(canvas, cursor + i * offset);
            for (int j = 1; j <= 5 && cursor - j * offset >= view().start(); ++j)
                plot.drawVerticalLineAt(canvas, cursor - j * offset);
        } else {
            // The amplitude view shows the RMS of the whole band, the square root of its energy,
            // and the cursor cross moves to that height. A band has no phase of its own, so the
            // phase view keeps the value at the cursor.
            if (!phase)
                y = std::sqrt(spec()->getBandEnergy(static_cast<uint32_t>(cursor), static_cast<uint32_t>(cursor + offset)));
            if (cursor + offset <= view().end())
                plot.drawVerticalLineAt(canvas, cursor + offset);
        }
    }
    const GlobalSettings& g = GlobalSettings::live();
    plot.drawCursorCross(canvas, cursorPen, cursor, y, g.showCursorValues, g.showCursorValues);

    const double factor = plot.yAxis.unitFactor();
    // The distance in axis units: an offset of 20 lines at 0.5 Hz per line reads 10 Hz.
    const double delta = view().secondOffset() * plot.xAxis.unitFactor();
    // Made again only when what it shows changed: the texts allocate, and a live graph repaints
    // many times a second.
    const ReadoutKey key { phase, kind, f, s, y, factor, totalRms_, delta };
    // The test for an empty text forces a new one after initAxes has cleared it, even if the key
    // is unchanged.
    if (key != cursorReadoutKey_ || cursorReadout_.empty()) {
        cursorReadoutKey_ = key;
        const std::wstring fText = withUnit(fixed4TrimmedText(f), frequencyUnit_);
        const std::wstring amplitude = withUnit(statusValueText(y * factor), readoutUnit_);
        const std::wstring tot = L";tot=" + withUnit(statusValueText(totalRms_ * factor), readoutUnit_);
        const std::wstring d = L"d=" + withUnit(fixed4TrimmedText(delta), frequencyUnit_) + L";";
        if (phase)
            cursorReadout_ = withOrder(fText, s, order, L"P=" + phaseText(y) + L"\u00B0");
        else if (kind == 2)
            cursorReadout_ = withOrder(fText, s, order, d + L"Y=" + amplitude + tot);
        else if (kind == 3)
            cursorReadout_ = withOrder(fText, s, order, d + L"b=" + amplitude + tot);
        else
            cursorReadout_ = withOrder(fText, s, order, L"Y=" + amplitude + tot);
    }
    // Copied at each drawing, because drawNoData, the time view or a cursor out of range may have
    // changed readout_ while the cached text stayed valid.
    readout_ = cursorReadout_;
}

void CGraphSpectrum::drawBearingMarkers(Canvas& canvas)
{
    if (!viewSettings().bearingFaults)
        return;
    const uint8_t* channel = dataBuffer()->currentParams->getChannel1();
    // Without a first channel the bearing of channel 0 is looked up.
    const k6200::BearingSetting* bearing = k6200::InstrumentState::instance().bearing(channel ? *channel : 0);
    if (!bearing || bearing->source == k6200::BearingSetting::NoBearing)
        return;
    // Without a measured speed the cursor's line takes the place of the shaft speed, so the marks
    // move along with the cursor. The SPEED mark then shows no value, since none was measured.
    double r = speed();
    const bool speedValid = r > 0.0;
    if (!speedValid)
        r = view().cursor() * xResolution_;
    const k6200::BearingRecord& b = bearing->bearing;
    // The factors are multiples of the shaft speed, which is why SPEED itself has the factor 1.
    const struct {
        const wchar_t* label;
        double factor;
        bool showValue;
    } markers[] = {
        { L"FTF", b.ftf, true },
        { L"SPEED", 1.0, speedValid },
        { L"BSF", b.bsf, true },
        { L"BPFO", b.bpfo, true },
        { L"BPFI", b.bpfi, true },
    };
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setPen({ scheme[ColourScheme::FaultFreqs], 1, PenStyle::Solid });
    canvas.setTextColour(scheme[ColourScheme::FaultFreqs]);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextBackground(false);
    const double offset = view().offset();
    for (const auto& m : markers) {
        const double line = (m.factor * r - offset) / xResolution_;
        amplitudePlot.drawLabelledMark(canvas, m.label, std::round(line), m.showValue);
    }
}

void CGraphSpectrum::drawTables(Canvas& canvas)
{
    const k6200::GraphViewSettings& v = viewSettings();
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const PixelRect& plot = amplitudePlot.plotRect;
    const int labelLine = textMeasure().height(GraphFont::Axis);
    // Below the read-out and status lines, so the table never hides them.
    const int top = std::max(plot.top, amplitudePlot.textLinesBottom(textMeasure(), GraphFont::Readout, 2)) + 1;
    const PixelRect area { plot.left, top, plot.right - 1, plot.bottom - labelLine };
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    if (v.peaksList) {
        const int drawn = peakTable_.draw(canvas, area, scheme[ColourScheme::Background]);
        // drawn counts the head row too, so at least 2 means that one peak is listed. The lines
        // from the table to the peaks are left out for the other cursor kinds.
        if (drawn >= 2 && v.spectrumCursor == 0) {
            k6200::SpectrumPeak peaks[peakCount];
            // The table keeps only texts, so the positions are searched again. The call must stay
            // the same as in fillPeakTable, because row i is taken to show peaks[i - 1].
            spec()->findPeaks(peaks, peakCount);
            const PixelRect& t = peakTable_.lastRect();
            for (int i = 1; i < drawn; ++i) {
                const int rowY = t.top + i * peakTable_.rowHeight() + peakTable_.rowHeight() / 2;
                const int px = amplitudePlot.xPixel(peaks[i - 1].line);
                // A peak under the table or to the right of its left edge gets no line, as the
                // lines leave the table on the left.
                if (px >= t.left)
                    continue;
                canvas.moveTo(t.left, rowY);
                canvas.lineTo(px, rowY);
                const int py = amplitudePlot.yPixel(peaks[i - 1].amplitude);
                // The line runs sideways at the height of the row and then down to the peak. Pixel
                // rows count downwards, so for a peak above the row the vertical part is left out.
                if (rowY < py)
                    canvas.lineTo(px, py);
            }
        }
    }
    // The energy split is worked out only when its table is shown, and demodulated spectra get no
    // such table.
    if (v.synchTable && dataBuffer()->dataType() != k6200::DataTypeDemodSpec) {
        fillSynchTable();
        synchTable_.draw(canvas, area, scheme[ColourScheme::Background]);
    }
}
