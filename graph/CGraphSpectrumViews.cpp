/*
 * Shows the stored spectra of a trend as a cascade or a spectrograph and moves the visible part of
 * their third axis. setup chooses the time range, draw has collect read a selection of results
 * into entries_ and place them in z_, and drawCascade or drawSpectrograph paints from those.
 * range_, in file time ticks, decides which results are read; view_, in axis units, decides what
 * part of them is seen. On the time axis view_ is derived from range_, so a zoom there leads to a
 * new read, while on the speed and number axes view_ moves within full_ over the same entries.
 */
#include "graph/CGraphSpectrumViews.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/buffer/ArrayIo.h"
#include "core/buffer/DataBuffer.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/units/UnitConversion.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/TrendWindow.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

CGraphSpectrumViews::CGraphSpectrumViews()
{
    heightClass_ = 2;
    cascadePlot.xAxis.setNiceRounding(false);
    spectrographPlot.xAxis.setNiceRounding(false);
}

int CGraphSpectrumViews::cascadeView() const
{
    return dataBuffer() ? static_cast<int>(viewSettings().spectrumView) : 0;
}

CascadeAxis CGraphSpectrumViews::zMode() const
{
    // The stored setting is checked before the cast: a value above 2, say 7, falls back to the
    // time axis.
    const uint32_t mode = dataBuffer() ? viewSettings().axisZ : 0;
    return mode <= 2 ? static_cast<CascadeAxis>(mode) : CascadeAxis::Time;
}

double CGraphSpectrumViews::secondsOf(int64_t ticks) const
{
    // The subtraction is done on the integers first. Present-day file times are too large for a
    // double to hold every tick, while the difference from the trend start is small. With 100 ns
    // ticks, 25,000,000 ticks after the start gives 2.5.
    return static_cast<double>(ticks - trendState().start) / kFileTimeTicksPerSecond;
}

bool CGraphSpectrumViews::canChangeViewRange() const
{
    // The separate view range commands belong to the cascade alone. The spectrograph has the third
    // axis as its vertical axis and reaches the same range through the Y commands.
    return cascadeAvailable_ && cascadeView() == 1;
}

bool CGraphSpectrumViews::canZoomInY() const
{
    if (!cascadeAvailable_)
        return CGraphSpectrum::canZoomInY();
    // In the spectrograph a Y zoom narrows the view range, which takes at least two entries to be
    // of use. View 3 offers no Y zoom, and the other views ask the amplitude axis.
    switch (cascadeView()) {
    case 2:
        return entries_.size() >= 2;
    case 3:
        return false;
    default:
        return amplitudePlot.yAxis.isDrawable();
    }
}

bool CGraphSpectrumViews::canZoomOutY() const
{
    if (!cascadeAvailable_)
        return CGraphSpectrum::canZoomOutY();
    switch (cascadeView()) {
    case 2:
        return view_ != full_;
    case 3:
        return false;
    default:
        return amplitudePlot.yAxis.canZoomOut();
    }
}

bool CGraphSpectrumViews::canShiftUp() const
{
    if (cascadeAvailable_ && cascadeView() == 2)
        return full_.high > view_.high;
    // Also reached by view 2 while no stored results are available; the base class then decides.
    return cascadeView() != 3 && CGraphSpectrum::canShiftUp();
}

bool CGraphSpectrumViews::canShiftDown() const
{
    if (cascadeAvailable_ && cascadeView() == 2)
        return full_.low < view_.low;
    return cascadeView() != 3 && CGraphSpectrum::canShiftDown();
}

bool CGraphSpectrumViews::canZoomInViewRange() const
{
    return cascadeAvailable_ && cascadeView() == 1 && entries_.size() >= 2;
}

bool CGraphSpectrumViews::canZoomOutViewRange() const
{
    return cascadeAvailable_ && cascadeView() == 1 && view_ != full_;
}

bool CGraphSpectrumViews::canShiftViewRangeBack() const
{
    return cascadeAvailable_ && cascadeView() == 1 && full_.low < view_.low;
}

bool CGraphSpectrumViews::canShiftViewRangeForward() const
{
    return cascadeAvailable_ && cascadeView() == 1 && full_.high > view_.high;
}

void CGraphSpectrumViews::zoomInY()
{
    if (cascadeView() == 2) {
        zoomInViewRange();
        return;
    }
    // Both axes take the same step, whichever plot is on screen, so the amplitude view and the
    // cascade stay in step when the user changes between them.
    amplitudePlot.yAxis.zoomInAt(0.0);
    cascadePlot.yAxis.zoomInAt(0.0);
}

void CGraphSpectrumViews::zoomOutY()
{
    if (cascadeView() == 2) {
        zoomOutViewRange();
        return;
    }
    amplitudePlot.yAxis.zoomOutAt(0.0);
    cascadePlot.yAxis.zoomOutAt(0.0);
}

void CGraphSpectrumViews::shiftUp(int)
{
    // Up on the spectrograph is towards higher z, which is forward in the view range; shiftDown is
    // the mirror image.
    if (cascadeView() == 2) {
        shiftViewRangeForward();
        return;
    }
    amplitudePlot.yAxis.shiftUp();
    cascadePlot.yAxis.shiftUp();
}

void CGraphSpectrumViews::shiftDown(int)
{
    if (cascadeView() == 2) {
        shiftViewRangeBack();
        return;
    }
    amplitudePlot.yAxis.shiftDown();
    cascadePlot.yAxis.shiftDown();
}

double CGraphSpectrumViews::currentZ() const
{
    // Without a current result the zoom is centred on the view itself: a view of 10 to 30 gives
    // 20.
    if (!hasData())
        return (view_.low + view_.high) / 2;
    const k6200::DataBuffer& buffer = *dataBuffer();
    switch (zMode()) {
    case CascadeAxis::Number: {
        int32_t selected = -1;
        int32_t below = -1;
        int32_t above = -1;
        buffer.getSelectedResult(selected, below, above);
        // When no result is selected, the nearest one below stands in. The number is on the same
        // scale as CascadeEntry::number, the index in the buffer.
        return selected >= 0 ? selected : below;
    }
    case CascadeAxis::Speed:
        return buffer.currentHeader->speed;
    default:
        return secondsOf(fileTimeTicks(buffer.currentHeader->timeStamp));
    }
}

void CGraphSpectrumViews::setViewFromTimeRange()
{
    // Must follow each change of range_ on the time axis, or the drawn axis would no longer match
    // the results that collect reads.
    view_ = { secondsOf(range_.from), secondsOf(range_.to) };
}

void CGraphSpectrumViews::zoomInViewRange()
{
    // On the time axis the ticks in range_ are changed. The next collect then finds range_
    // different from collectedRange_ and picks results anew from the narrower range, which can
    // bring in spectra that were passed over before.
    if (zMode() == CascadeAxis::Time) {
        zoomInTrendWindow(trendState(), range_);
        setViewFromTimeRange();
        return;
    }
    // For speed and number the range of results stays as it is, so nothing is read from the file;
    // only the visible part changes.
    halveRangeAround(view_, currentZ(), full_);
}

void CGraphSpectrumViews::zoomOutViewRange()
{
    if (zMode() == CascadeAxis::Time) {
        zoomOutTrendWindow(trendState(), range_);
        setViewFromTimeRange();
        return;
    }
    doubleRangeAround(view_, currentZ(), full_);
}

void CGraphSpectrumViews::shiftViewRangeBack()
{
    if (zMode() == CascadeAxis::Time) {
        shiftTrendWindowBack(trendState(), range_);
        setViewFromTimeRange();
        return;
    }
    // One step is a fifth of the visible width: a view of 10 to 20 moves by 2 to 8 to 18, and is
    // then clamped to full_.
    const double step = view_.width() / 5;
    view_ = { view_.low - step, view_.high - step };
    clampRange(view_, full_);
}

void CGraphSpectrumViews::shiftViewRangeForward()
{
    if (zMode() == CascadeAxis::Time) {
        shiftTrendWindowForward(trendState(), range_);
        setViewFromTimeRange();
        return;
    }
    const double step = view_.width() / 5;
    view_ = { view_.low + step, view_.high + step };
    clampRange(view_, full_);
}

void CGraphSpectrumViews::resetViews()
{
    // The old entries stay in memory until the next collect. Clearing cascadeAvailable_ makes the
    // next setup start again from the whole trend and turns off the view range commands until
    // then.
    collected_ = false;
    cascadeAvailable_ = false;
}

void CGraphSpectrumViews::layout(int left, int right, int top, int bottom, int titleHeight)
{
    CGraphSpectrum::layout(left, right, top, bottom, titleHeight);
    // The three plots share one frame, so the base layout has to run first to give amplitudePlot
    // its frame.
    const PixelRect& r = amplitudePlot.frameRect;
    // The qualified name calls the SignalWindow3D version directly, even if the derived plot type
    // has a layout of its own.
    cascadePlot.SignalWindow3D::layout(textMeasure(), r, 1, true);
    spectrographPlot.layout(textMeasure(), r, 1, true);
}

void CGraphSpectrumViews::setup()
{
    const TrendState& state = trendState();
    // Runs on the first setup after a reset, and again on later ones as long as the buffer has no
    // results. Once there are some, the user's range is kept and only moved to follow the current
    // result.
    if (!cascadeAvailable_) {
        range_ = { state.start, state.end };
        cascadeAvailable_ = dataBuffer()->getResultCount() > 0;
    } else if (hasData() && ranged_) {
        // view_ and full_ mean something only after collect has set ranged_, which is why that
        // flag is tested above.
        if (zMode() != CascadeAxis::Time) {
            recentreRange(view_, currentZ(), full_);
        } else if (centreTrendWindow(state, range_)) {
            setViewFromTimeRange();
        }
    }
    CGraphSpectrum::setup();
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const double factor = k6200::frequencyUnitFactor() * xResolution_;
    // The x axis counts points, so the start of a zoom spectrum is turned into points: a start of
    // 1000 at a resolution of 0.5 gives an offset of 2000. A resolution of zero gives no offset
    // instead of a division by zero.
    const double offset = params.isZoomSpectrum() && xResolution_ != 0.0 ? params.getZoomStart() / xResolution_ : 0.0;
    for (GraphAxis* x : { &cascadePlot.xAxis, &spectrographPlot.xAxis }) {
        x->setUnitFactor(factor);
        x->setUnitOffset(offset);
    }
    const k6200::Unit* unit = dataBuffer()->getUnit(0);
    if (unit && !unit->isNone())
        cascadePlot.yAxis.setReference(unit->decibelReference());
}

void CGraphSpectrumViews::initAxes()
{
    CGraphSpectrum::initAxes();
    const int v = cascadeView();
    // The two views with a third axis get height class 2; amplitude and phase get 1.
    heightClass_ = v == 1 || v == 2 ? 2 : 1;
    const k6200::GraphViewSettings& settings = viewSettings();
    GraphAxis& y = cascadePlot.yAxis;
    y.setUnitFactor(k6200::detectorFactor(0, settings.detector));
    y.setDynamicRange(settings.dbRange);
    // Settings above the last known value are capped at 2 before the cast. The x scale below is
    // treated differently: anything above 1 becomes linear.
    y.setScale(static_cast<AxisScale>(std::min<uint32_t>(settings.axisY, 2)));
    y.setRangeMode(static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2)));
    y.setUserRange(0.0, settings.userScale);
    const AxisScale xScale = settings.axisX <= 1 ? static_cast<AxisScale>(settings.axisX) : AxisScale::Linear;
    cascadePlot.xAxis.setScale(xScale);
    spectrographPlot.xAxis.setScale(xScale);
}

void CGraphSpectrumViews::collect()
{
    // Reading is costly, so it is done only after a reset or when the time range has changed.
    // collected_ is set before the read, so an empty or failed collection is not tried again on
    // every draw.
    if (!(collected_ && range_ == collectedRange_)) {
        entries_.clear();
        z_.clear();
        cursorValues_.clear();
        collected_ = true;
        ranged_ = false;
        collectedRange_ = range_;
        maxAmplitude_ = -DBL_MAX;
        k6200::DataBuffer& buffer = *dataBuffer();
        int first = -1;
        int last = -1;
        // Finds the first result at or after the start and the last one at or before the end. For
        // times 5, 12, 18, 25 and a range of 10 to 20 this gives 1 and 2. A range of 13 to 17
        // falls between two results and gives 2 and 1, which the test below takes as empty.
        for (uint32_t i = 0; i < buffer.getResultCount(); ++i) {
            const int64_t t = fileTimeTicks(buffer.getResultEntry(i)->header.timeStamp);
            if (t >= range_.from && first < 0)
                first = static_cast<int>(i);
            if (t <= range_.to)
                last = static_cast<int>(i);
        }
        if (first < 0 || last < first)
            return;
        try {
            for (const int i : cascadePicks(first, last, GlobalSettings::live().cascadeSpectra)) {
                CascadeEntry entry;
                const bool read = buffer.exportStoredResult(
                    static_cast<uint32_t>(i), [&](const ResultEntry& e, k6200::Stream& file) {
                        entry.seconds = secondsOf(fileTimeTicks(e.header.timeStamp));
                        entry.speed = e.header.speed;
                        entry.number = i;
                        entry.amplitudes.resize(e.header.dataLength);
                        return file.seek(static_cast<int64_t>(e.dataPosition))
                            && readDoubleArray(file, entry.amplitudes.data(), e.header.dataLength);
                    });
                // An unreadable or empty result is skipped, so an index in entries_ is not a
                // result number; entry.number keeps that.
                if (!read || entry.amplitudes.empty())
                    continue;
                // Point 0 is left out, so a large value there does not set the amplitude scale for
                // the whole set.
                for (size_t k = 1; k < entry.amplitudes.size(); ++k)
                    maxAmplitude_ = std::max(maxAmplitude_, entry.amplitudes[k]);
                entries_.push_back(std::move(entry));
            }
        } catch (const std::bad_alloc&) {
            // A set that does not fit in memory is dropped as a whole and draw shows the no-data
            // notice. The data length comes from the stored header, so resize can also fail with
            // length_error.
            entries_.clear();
        } catch (const std::length_error&) {
            entries_.clear();
        }
        cursorValues_.assign(entries_.size(), 0.0);
    }
    // Changing the third axis needs only new positions, not a new read. z_ has to match entries_
    // index by index, since both drawing methods pair them that way.
    if (!ranged_ || rangedMode_ != zMode()) {
        rangedMode_ = zMode();
        if (entries_.empty())
            return;
        rangeCascade(entries_, rangedMode_, secondsOf(trendState().end), z_, full_);
        // A new set or axis starts fully visible; on the time axis the view is then put back to
        // the chosen time range.
        view_ = full_;
        if (rangedMode_ == CascadeAxis::Time)
            setViewFromTimeRange();
        ranged_ = true;
    }
}

void CGraphSpectrumViews::drawNoEntries(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawNotice(canvas, amplitudePlot, noDataText(subtitle_), unitText(dataBuffer()->getUnit(0)),
        scheme[ColourScheme::TextNotSelected]);
}

void CGraphSpectrumViews::draw(Canvas& canvas)
{
    const TrendState& state = trendState();
    const int v = cascadeView();
    // An empty trend range and the amplitude and phase views are left to the base class.
    if (state.start >= state.end || (v != 1 && v != 2)) {
        CGraphSpectrum::draw(canvas);
        return;
    }
    collect();
    if (entries_.empty()) {
        drawNoEntries(canvas);
        return;
    }
    if (v == 1)
        drawCascade(canvas);
    else
        drawSpectrograph(canvas);
}

void CGraphSpectrumViews::drawCascade(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const int start = view().start();
    const int end = view().end();
    cascadePlot.xAxis.setUserRange(start, end);
    const bool reversed = viewSettings().orderZ != 0;
    // Reversing the order swaps the ends of the axis; view_ itself keeps low below high, as the
    // visibility test in the loop needs.
    cascadePlot.zAxis.setUserRange(reversed ? view_.high : view_.low, reversed ? view_.low : view_.high);
    // The current spectrum may be higher than any stored one, so its maximum is included to fit
    // both on one scale.
    double top = maxAmplitude_;
    if (hasData())
        top = std::max(top, amplitudePlot.yAxis.dataRange().high);
    cascadePlot.yAxis.setDataRange(0.0, top);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    cascadePlot.drawXAxis(canvas, cascadePlot.plotRect);
    cascadePlot.drawYAxis(canvas, cascadePlot.frontRect);
    cascadePlot.drawWalls(canvas, GlobalSettings::live().graphGrid);
    const int cursor = std::clamp(view().cursor(), 0, std::max(pointCount_ - 1, 0));
    const int count = static_cast<int>(entries_.size());
    for (int k = 0; k < count; ++k) {
        // Later slices cover earlier ones, so the order of drawing follows the direction of the
        // axis: three entries are drawn 2, 1, 0, or 0, 1, 2 when reversed.
        const int i = reversed ? k : count - 1 - k;
        const CascadeEntry& e = entries_[static_cast<size_t>(i)];
        const int last = std::min(end, static_cast<int>(e.amplitudes.size()) - 1);
        // Filled for entries outside the view as well, because the line along z is given all of
        // them. A spectrum too short to reach the cursor counts as 0.
        cursorValues_[static_cast<size_t>(i)]
            = cursor < static_cast<int>(e.amplitudes.size()) ? e.amplitudes[static_cast<size_t>(cursor)] : 0.0;
        if (start <= last && view_.low <= z_[static_cast<size_t>(i)] && z_[static_cast<size_t>(i)] <= view_.high)
            cascadePlot.drawFilledSlice(canvas, 0, e.amplitudes.data(), start, last, z_[static_cast<size_t>(i)]);
    }
    const double* values = dataBuffer()->getMainArray();
    if (hasData() && values && pointCount_ > 0) {
        // The current spectrum is drawn after the stored slices, at its own z. The depth is reset
        // before the line along z, which spans many depths.
        cascadePlot.setDepth(currentZ());
        canvas.setPen({ scheme[ColourScheme::Cursor], 1, PenStyle::Solid });
        cascadePlot.drawCurve(canvas, { scheme[ColourScheme::Cursor], 1, PenStyle::Solid }, values, start,
            std::min(end, pointCount_ - 1));
        cascadePlot.resetDepth(canvas);
        cascadePlot.drawSliceAlongZWithCut(
            canvas, cursor, values[cursor], currentZ(), cursorValues_.data(), z_.data(), count);
    } else {
        cascadePlot.drawSliceAlongZ(canvas, cursor, cursorValues_.data(), z_.data(), count);
    }
    cascadePlot.resetDepth(canvas);
    if (hasData() && showReadouts) {
        canvas.setFont(GraphFont::Readout);
        cascadePlot.drawTextLineRight(canvas, readout(), 0);
    }
}

void CGraphSpectrumViews::drawSpectrograph(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const int start = view().start();
    const int end = view().end();
    spectrographPlot.xAxis.setUserRange(start, end);
    spectrographPlot.yAxis.setUserRange(view_.low, view_.high);
    spectrographPlot.yAxis.setUnitFactor(zMode() == CascadeAxis::Speed ? k6200::speedUnitFactor() : 1.0);
    canvas.setPen({ scheme[ColourScheme::Axes], 1, PenStyle::Solid });
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    spectrographPlot.drawXAxis(canvas, spectrographPlot.plotRect);
    // The axis holds seconds since the trend start, so absolute times need that start as their
    // origin.
    if (zMode() == CascadeAxis::Time && !trendState().relativeTime)
        spectrographPlot.drawYAxisStyle5(canvas, spectrographPlot.plotRect, fileTimeFromTicks(trendState().start));
    else
        spectrographPlot.drawYAxis(canvas, spectrographPlot.plotRect);
    // Row i belongs to z_[i]. rows_ is a member so that its storage can be used again on the next
    // draw.
    rows_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        rows_[i] = entries_[i].amplitudes;
    spectrographPlot.selectPlotClip(canvas);
    const int last = std::max(start, end);
    spectrographPlot.drawSpectrogram(canvas, rows_, z_.data(), maxAmplitude_, viewSettings().dbRange, start, last,
        spectrographPlot.plotRect.height());
    spectrographPlot.selectPlotClip(canvas);
    spectrographPlot.drawCursorLine(canvas, spectrographPlot.style.cursor, view().cursor());
    if (hasData())
        spectrographPlot.drawLevelLine(canvas, spectrographPlot.style.cursor, currentZ());
    spectrographPlot.clearClip(canvas);
    if (hasData() && showReadouts) {
        canvas.setFont(GraphFont::Readout);
        spectrographPlot.drawTextLineRight(canvas, readout(), 0);
    }
}
