/*
 * Draws a two-channel frequency response and answers its cursor, zoom and shift commands, with the
 * view number choosing which plots and axes take part. setup() puts the time window on the
 * buffer's state, initAxes() turns the view settings into scales and ranges, recompute() takes
 * data ranges, units and texts from the buffer, and draw() uses what these left behind. Two index
 * windows exist side by side: view() of the base class counts frequency lines and timeView_ counts
 * time samples. The plots hold their own X ranges, so a change to a window must be followed by
 * setXAxisFromWindow() or followTimeWindow(). X commands of the frequency views go on to
 * CGraphDynamic, while Y commands are handled here.
 */
#include "graph/CGraphFresp.h"

#include <algorithm>

#include "core/buffer/DataBufferFresp.h"
#include "core/measure/TypeParams.h"
#include "core/project/GraphViewSettings.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/units/UnitConversion.h"
#include "graph/AxesAndGrid.h"
#include "graph/model/GraphNotice.h"
#include "graph/model/ReadoutText.h"
#include "graph/model/TimeReadout.h"
#include "text/format/FixedNumberText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "ui/resources/GuiResources.h"

// The time window starts on unboundTime_, which is declared before timeView_ and is therefore
// constructed first; keep that order in the header. setup() replaces it with a window on the
// buffer's secondViewState.
CGraphFresp::CGraphFresp()
    : timeView_(unboundTime_)
{
    heightClass_ = 3;
    // The phase axes run in user range mode and can't be zoomed; initAxes() gives them their range
    // through setPhaseAxis().
    for (SignalWindowProporcional* plot : { &phasePlot, &phaseFullPlot }) {
        plot->yAxis.setRangeMode(AxisRangeMode::User);
        plot->yAxis.setZoomable(false);
    }
    // Coherence is plotted on a fixed scale, for the view of its own and for the overlays alike.
    // The top of 1.2 leaves room above the level line that drawCoherenceOverlay() puts at 1.0.
    for (SignalWindowProporcional* plot :
        { &coherenceFullPlot, &coherenceOverlayTop, &coherenceOverlayBottom, &coherenceOverlayFull }) {
        plot->yAxis.setRangeMode(AxisRangeMode::User);
        plot->yAxis.setUserRange(0.0, 1.2);
        plot->yAxis.setSubMode(AxisLabelStyle::PlainUpToOne);
        plot->yAxis.setZoomable(false);
    }
    // These are the plots with frequency lines on X, the same set that setXAxisFromWindow() feeds.
    // Without rounding their axes can end exactly at the window's first and last line. The time
    // plots and the Nyquist plot are not in the set.
    for (SignalWindowProporcional* plot :
        { &magnitudePlot, &phasePlot, &realPlot, &imagPlot, &magnitudeFullPlot, &phaseFullPlot, &coherenceFullPlot,
            &coherenceOverlayTop, &coherenceOverlayBottom, &coherenceOverlayFull, &spectrumAPlot, &spectrumBPlot })
        plot->xAxis.setNiceRounding(false);
}

// Needs a data buffer, since the pointer is dereferenced unchecked. A buffer of another type makes
// the reference cast throw std::bad_cast.
k6200::DataBufferFresp& CGraphFresp::fresp() const
{
    return dynamic_cast<k6200::DataBufferFresp&>(*dataBuffer());
}

// Without a buffer the answer is Magnitude, so the switches on the view have a defined case. The
// stored setting is not range-checked: a value above AutoSpectra reaches their default branches.
int CGraphFresp::frespView() const
{
    return dataBuffer() ? static_cast<int>(viewSettings().frespView) : Magnitude;
}

// The smaller of the band rate and the number of stored input samples, so a band rate of 4096 with
// 2000 samples gives 2000. Both time plots work with this one count, and it can be 0.
int CGraphFresp::timeSampleCount() const
{
    const k6200::DataBufferFresp& f = fresp();
    return static_cast<int>(std::min<size_t>(f.bandRate, f.processorSamples[0].size()));
}

// Gives DBL_MAX for a null array or a cursor outside 0 to pointCount_ - 1. The drawing code
// compares with DBL_MAX to leave out the cursor mark. The array must hold at least pointCount_
// values.
double CGraphFresp::valueAt(const double* values) const
{
    const int cursor = view().cursor();
    return values && cursor >= 0 && cursor < pointCount_ ? values[cursor] : DBL_MAX;
}

bool CGraphFresp::canMoveCursorRight() const
{
    if (!hasData())
        return false;
    // The time signals have a cursor of their own, and fullEnd() is the last index it may reach,
    // so the test is strict.
    if (frespView() == TimeSignals)
        return timeView_.cursor() < timeView_.fullEnd();
    return CGraphDynamic::canMoveCursorRight();
}

bool CGraphFresp::canMoveCursorLeft() const
{
    if (!hasData())
        return false;
    if (frespView() == TimeSignals)
        return timeView_.fullStart() < timeView_.cursor();
    return CGraphDynamic::canMoveCursorLeft();
}

bool CGraphFresp::canZoomInX() const
{
    if (!hasData())
        return false;
    // X means something different in each group of views: a sample window for the time signals,
    // the real part for Nyquist, and the frequency window of the base class for the rest. The
    // other X tests and commands split the same way.
    switch (frespView()) {
    case TimeSignals:
        return timeView_.width() > leastWidth_;
    case Nyquist:
        return nyquistPlot.xAxis.isDrawable();
    default:
        return CGraphDynamic::canZoomInX();
    }
}

bool CGraphFresp::canZoomOutX() const
{
    if (!hasData())
        return false;
    switch (frespView()) {
    case TimeSignals:
        // Zooming out is possible while samples are hidden on at least one side. With a full range
        // of 0 to 999, a window of 0 to 499 still qualifies because of its right side.
        return timeView_.fullStart() < timeView_.start() || timeView_.end() < timeView_.fullEnd();
    case Nyquist:
        return nyquistPlot.xAxis.canZoomOut();
    default:
        return CGraphDynamic::canZoomOutX();
    }
}

bool CGraphFresp::canShiftLeft() const
{
    if (!hasData())
        return false;
    switch (frespView()) {
    case TimeSignals:
        return timeView_.fullStart() < timeView_.start();
    case Nyquist:
        return nyquistPlot.xAxis.canShiftDown();
    default:
        return CGraphDynamic::canShiftLeft();
    }
}

bool CGraphFresp::canShiftRight() const
{
    if (!hasData())
        return false;
    switch (frespView()) {
    case TimeSignals:
        return timeView_.end() < timeView_.fullEnd();
    case Nyquist:
        return nyquistPlot.xAxis.canShiftUp();
    default:
        return CGraphDynamic::canShiftRight();
    }
}

namespace {

// The Y axes that answer the Y tests of a view; none in the phase and coherence views.
template <typename Test>
bool anyYAxis(int view, const SignalWindowDynamic& time, const SignalWindowDynamic& nyquist,
    const SignalWindowDynamic& a, const SignalWindowDynamic& b, const SignalWindowDynamic& magnitude, Test test)
{
    // One axis answers for plots that are moved together. The input plot speaks for both time
    // signals, and magnitudeFullPlot speaks for the real and imaginary plots too, because the
    // default branches of the Y commands step all of these at once. The two spectra are both
    // asked, and one positive answer is enough.
    switch (view) {
    case CGraphFresp::TimeSignals:
        return test(time.yAxis);
    case CGraphFresp::Nyquist:
        return test(nyquist.yAxis);
    case CGraphFresp::AutoSpectra:
        return test(a.yAxis) || test(b.yAxis);
    case CGraphFresp::MagnitudePhase:
    case CGraphFresp::RealImaginary:
    case CGraphFresp::Magnitude:
        return test(magnitude.yAxis);
    default:
        return false;
    }
}

} // namespace

bool CGraphFresp::canZoomInY() const
{
    return hasData()
        && anyYAxis(frespView(), inputTimePlot, nyquistPlot, spectrumAPlot, spectrumBPlot, magnitudeFullPlot,
            [](const GraphAxis& a) { return a.isDrawable(); });
}

bool CGraphFresp::canZoomOutY() const
{
    return hasData()
        && anyYAxis(frespView(), inputTimePlot, nyquistPlot, spectrumAPlot, spectrumBPlot, magnitudeFullPlot,
            [](const GraphAxis& a) { return a.canZoomOut(); });
}

bool CGraphFresp::canShiftUp() const
{
    return hasData()
        && anyYAxis(frespView(), inputTimePlot, nyquistPlot, spectrumAPlot, spectrumBPlot, magnitudeFullPlot,
            [](const GraphAxis& a) { return a.canShiftUp(); });
}

bool CGraphFresp::canShiftDown() const
{
    return hasData()
        && anyYAxis(frespView(), inputTimePlot, nyquistPlot, spectrumAPlot, spectrumBPlot, magnitudeFullPlot,
            [](const GraphAxis& a) { return a.canShiftDown(); });
}

// The axis range ends one past the window's last sample index: a window of 0 to 999 sets 0 to
// 1000. Call this after every change to timeView_, because the plots don't read the window
// themselves.
void CGraphFresp::followTimeWindow()
{
    for (SignalWindowProporcional* plot : { &inputTimePlot, &outputTimePlot })
        plot->xAxis.setUserRange(timeView_.start(), timeView_.end() + 1);
}

// The clamp has to come first, since the window is then centred on the cursor, and the axes are
// updated last from the centred window. std::clamp needs fullStart() not to exceed fullEnd().
void CGraphFresp::applyTimeCursor()
{
    timeView_.cursor() = std::clamp(timeView_.cursor(), timeView_.fullStart(), timeView_.fullEnd());
    timeView_.centreOnCursor();
    followTimeWindow();
}

// In the time view the input plot finds the new index from the input samples, and that single
// index serves both time plots. applyTimeCursor() then limits it and scrolls the window along.
void CGraphFresp::cursorLeft(int repeats)
{
    if (frespView() != TimeSignals) {
        CGraphDynamic::cursorLeft(repeats);
        return;
    }
    // A cursor type of 0 in the live settings selects step mode; other types pass false to the
    // search.
    const bool stepMode = GlobalSettings::live().cursorType == 0;
    timeView_.cursor() = inputTimePlot.previousCursorIndex(fresp().processorSamples[0].data(), timeView_.fullStart(),
        timeView_.fullEnd(), timeView_.cursor(), timeView_.start(), timeView_.end(), repeats, stepMode, true);
    applyTimeCursor();
}

void CGraphFresp::cursorRight(int repeats)
{
    if (frespView() != TimeSignals) {
        CGraphDynamic::cursorRight(repeats);
        return;
    }
    const bool stepMode = GlobalSettings::live().cursorType == 0;
    timeView_.cursor() = inputTimePlot.nextCursorIndex(fresp().processorSamples[0].data(), timeView_.fullStart(),
        timeView_.fullEnd(), timeView_.cursor(), timeView_.start(), timeView_.end(), repeats, stepMode, true);
    applyTimeCursor();
}

// The time window zooms without an explicit centre. The Nyquist axis zooms about the real part at
// the cursor, because its X axis carries values and not line numbers; zoomInY() does the same with
// the imaginary part.
void CGraphFresp::zoomInX()
{
    switch (frespView()) {
    case TimeSignals:
        timeView_.zoomInAt();
        followTimeWindow();
        break;
    case Nyquist:
        nyquistPlot.xAxis.zoomInAt(valueAt(fresp().real.data()));
        break;
    default:
        CGraphDynamic::zoomInX();
    }
}

void CGraphFresp::zoomOutX()
{
    switch (frespView()) {
    case TimeSignals:
        timeView_.zoomOutAt();
        followTimeWindow();
        break;
    case Nyquist:
        nyquistPlot.xAxis.zoomOutAt(valueAt(fresp().real.data()));
        break;
    default:
        CGraphDynamic::zoomOutX();
    }
}

// The repeat count is passed on only to the base class. The time window and the Nyquist axis move
// by one step per call, whatever the count.
void CGraphFresp::shiftLeft(int repeats)
{
    switch (frespView()) {
    case TimeSignals:
        timeView_.shiftLeft();
        followTimeWindow();
        break;
    case Nyquist:
        nyquistPlot.xAxis.shiftDown();
        break;
    default:
        CGraphDynamic::shiftLeft(repeats);
    }
}

void CGraphFresp::shiftRight(int repeats)
{
    switch (frespView()) {
    case TimeSignals:
        timeView_.shiftRight();
        followTimeWindow();
        break;
    case Nyquist:
        nyquistPlot.xAxis.shiftUp();
        break;
    default:
        CGraphDynamic::shiftRight(repeats);
    }
}

// Linked plots are zoomed together so that they keep matching scales when the view changes: the
// half-height and full-height magnitude plots get the same centre, the value at the cursor. The
// default branch doesn't test for the phase and coherence views; canZoomInY() is what answers
// false there.
void CGraphFresp::zoomInY()
{
    const k6200::DataBufferFresp& f = fresp();
    switch (frespView()) {
    case Nyquist:
        nyquistPlot.yAxis.zoomInAt(valueAt(f.imaginary.data()));
        break;
    case TimeSignals:
        inputTimePlot.yAxis.zoomIn();
        outputTimePlot.yAxis.zoomIn();
        break;
    case AutoSpectra:
        // The spectra have ranges that begin at 0, so the zoom is centred on 0.0 and not on the
        // value at the cursor. This also spares a choice between the two channels' cursor values.
        spectrumAPlot.yAxis.zoomInAt(0.0);
        spectrumBPlot.yAxis.zoomInAt(0.0);
        break;
    default:
        magnitudePlot.yAxis.zoomInAt(valueAt(f.amplitude.data()));
        magnitudeFullPlot.yAxis.zoomInAt(valueAt(f.amplitude.data()));
        realPlot.yAxis.zoomInAt(valueAt(f.real.data()));
        imagPlot.yAxis.zoomInAt(valueAt(f.imaginary.data()));
    }
}

void CGraphFresp::zoomOutY()
{
    const k6200::DataBufferFresp& f = fresp();
    switch (frespView()) {
    case Nyquist:
        nyquistPlot.yAxis.zoomOutAt(valueAt(f.imaginary.data()));
        break;
    case TimeSignals:
        inputTimePlot.yAxis.zoomOut();
        outputTimePlot.yAxis.zoomOut();
        break;
    case AutoSpectra:
        spectrumAPlot.yAxis.zoomOutAt(0.0);
        spectrumBPlot.yAxis.zoomOutAt(0.0);
        break;
    default:
        magnitudePlot.yAxis.zoomOutAt(valueAt(f.amplitude.data()));
        magnitudeFullPlot.yAxis.zoomOutAt(valueAt(f.amplitude.data()));
        realPlot.yAxis.zoomOutAt(valueAt(f.real.data()));
        imagPlot.yAxis.zoomOutAt(valueAt(f.imaginary.data()));
    }
}

// The count is unused, so one call is one step. As with the zoom, the default branch moves the
// magnitude, real and imaginary plots together, including those not on show.
void CGraphFresp::shiftUp(int)
{
    switch (frespView()) {
    case Nyquist:
        nyquistPlot.yAxis.shiftUp();
        break;
    case TimeSignals:
        inputTimePlot.yAxis.shiftUp();
        outputTimePlot.yAxis.shiftUp();
        break;
    case AutoSpectra:
        spectrumAPlot.yAxis.shiftUp();
        spectrumBPlot.yAxis.shiftUp();
        break;
    default:
        for (SignalWindowProporcional* plot : { &magnitudePlot, &magnitudeFullPlot, &realPlot, &imagPlot })
            plot->yAxis.shiftUp();
    }
}

void CGraphFresp::shiftDown(int)
{
    switch (frespView()) {
    case Nyquist:
        nyquistPlot.yAxis.shiftDown();
        break;
    case TimeSignals:
        inputTimePlot.yAxis.shiftDown();
        outputTimePlot.yAxis.shiftDown();
        break;
    case AutoSpectra:
        spectrumAPlot.yAxis.shiftDown();
        spectrumBPlot.yAxis.shiftDown();
        break;
    default:
        for (SignalWindowProporcional* plot : { &magnitudePlot, &magnitudeFullPlot, &realPlot, &imagPlot })
            plot->yAxis.shiftDown();
    }
}

// Copies the frequency window to the plots with frequency on X, overlays included, so that a
// coherence curve stays aligned with the curve it accompanies. The time plots are left to
// followTimeWindow(), and the Nyquist plot has no frequency axis: draw() passes it the line range
// directly.
void CGraphFresp::setXAxisFromWindow()
{
    for (SignalWindowProporcional* plot :
        { &magnitudePlot, &phasePlot, &realPlot, &imagPlot, &magnitudeFullPlot, &phaseFullPlot, &coherenceFullPlot,
            &coherenceOverlayTop, &coherenceOverlayBottom, &coherenceOverlayFull, &spectrumAPlot, &spectrumBPlot })
        plot->xAxis.setUserRange(view().start(), view().end());
}

// Every plot gets its rectangle whichever view is showing. Plots that share a view take the upper
// and lower halves, and an overlay gets the same rectangle as its host, which is what lines up the
// two curves. The title height is unused.
void CGraphFresp::layout(int left, int right, int top, int bottom, int)
{
    const TextMeasure& m = textMeasure();
    const PixelRect whole { left, top, right, bottom };
    // An odd height gives its extra pixel to the lower half: top 20 and bottom 421 put the middle
    // at 220, so the halves are 200 and 201 high.
    const int middle = top + (bottom - top) / 2;
    const PixelRect upper { left, top, right, middle };
    const PixelRect lower { left, middle, right, bottom };
    // The qualified call runs the SignalWindowDynamic layout and skips any that
    // SignalWindowProporcional adds. nyquistPlot is called without the qualifier, so it gets the
    // layout of its own class.
    for (SignalWindowProporcional* plot :
        { &magnitudeFullPlot, &phaseFullPlot, &coherenceFullPlot, &coherenceOverlayFull })
        plot->SignalWindowDynamic::layout(m, whole, 1, true);
    nyquistPlot.layout(m, whole, 1, true);
    for (SignalWindowProporcional* plot :
        { &inputTimePlot, &spectrumAPlot, &coherenceOverlayTop, &magnitudePlot, &realPlot })
        plot->SignalWindowDynamic::layout(m, upper, 1, true);
    for (SignalWindowProporcional* plot :
        { &outputTimePlot, &spectrumBPlot, &coherenceOverlayBottom, &phasePlot, &imagPlot })
        plot->SignalWindowDynamic::layout(m, lower, 1, true);
}

// The base class is set up first. The time window must be placed on the buffer's state before
// setAxis() gives it its sample count and followTimeWindow() passes its range to the plots;
// otherwise those calls would act on the previous window.
void CGraphFresp::setup()
{
    CGraphDynamic::setup();
    timeView_ = ViewWindow(fresp().secondViewState);
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const double period = params.getSamplePeriod();
    // The unit is chosen from the record's length and the sample period: 1000 samples at 0.001
    // give a length of 1. The factor goes to both time axes and the text is kept for the axis
    // label and the read-out, so the three agree.
    const TimeAxisUnit unit = timeAxisUnit(timeSampleCount() * period, period);
    timeUnit_ = unit.text;
    inputTimePlot.xAxis.setUnitFactor(unit.factor);
    outputTimePlot.xAxis.setUnitFactor(unit.factor);
    const ColourScheme& scheme = GuiResources::instance().scheme();
    const uint8_t* a = params.getChannel1();
    const uint8_t* b = params.getChannel2();
    // A channel pointer may be null; the first signal colour then stands in for the channel's
    // colour.
    colourA_ = a ? scheme.channel(*a) : scheme[ColourScheme::Signal1];
    colourB_ = b ? scheme.channel(*b) : scheme[ColourScheme::Signal1];
    timeView_.setAxis(timeSampleCount(), period, 0.0);
    followTimeWindow();
}

// Applies the view settings to the axes of all views, not just the current one, so the plots that
// are not showing are ready too. The data ranges come separately, from recompute().
void CGraphFresp::initAxes()
{
    const int v = frespView();
    // The single-plot views 3, 4 and 5 get class 1. The other known views, Nyquist among them, get
    // class 2, and a view number above AutoSpectra gets 3.
    heightClass_ = v == Magnitude || v == Phase || v == Coherence ? 1 : v <= AutoSpectra ? 2 : 3;
    const k6200::GraphViewSettings& settings = viewSettings();
    const double factor = k6200::frequencyUnitFactor() * xResolution_;
    // An X setting above 1 falls back to a linear scale, whereas the Y settings below are capped
    // at 2. Either way the cast gets a limited number.
    const AxisScale xScale = settings.axisX <= 1 ? static_cast<AxisScale>(settings.axisX) : AxisScale::Linear;
    for (SignalWindowProporcional* plot :
        { &magnitudePlot, &phasePlot, &realPlot, &imagPlot, &magnitudeFullPlot, &phaseFullPlot, &coherenceFullPlot,
            &coherenceOverlayTop, &coherenceOverlayBottom, &coherenceOverlayFull, &spectrumAPlot, &spectrumBPlot }) {
        plot->xAxis.setUnitFactor(factor);
        plot->xAxis.setScale(xScale);
    }
    const auto mode = static_cast<AxisRangeMode>(std::min<uint32_t>(settings.scaleMode, 2));
    const auto scale = static_cast<AxisScale>(std::min<uint32_t>(settings.axisY, 2));
    for (SignalWindowProporcional* plot : { &magnitudePlot, &magnitudeFullPlot, &spectrumAPlot, &spectrumBPlot }) {
        plot->yAxis.setScale(scale);
        plot->yAxis.setRangeMode(mode);
        plot->yAxis.setDynamicRange(settings.dbRange);
        plot->yAxis.setUserRange(0.0, settings.userScale);
    }
    // The detector factor belongs to the displayed spectrum values. The response is a ratio of the
    // channels, so its magnitude axes don't get it.
    for (SignalWindowProporcional* plot : { &spectrumAPlot, &spectrumBPlot })
        plot->yAxis.setUnitFactor(k6200::detectorFactor(0, settings.detector));
    // Real and imaginary parts carry a sign, so their user range is symmetrical: a user scale of
    // 10 gives -10 to 10 here, but 0 to 10 on the magnitude and spectrum axes above.
    for (GraphAxis* axis : { &nyquistPlot.xAxis, &nyquistPlot.yAxis, &realPlot.yAxis, &imagPlot.yAxis }) {
        axis->setRangeMode(mode);
        axis->setUserRange(-settings.userScale, settings.userScale);
    }
    // The user scale is not applied to the time signals, so user mode is replaced by the data
    // range for them. The other modes pass through unchanged.
    const AxisRangeMode timeMode = mode == AxisRangeMode::User ? AxisRangeMode::Data : mode;
    inputTimePlot.yAxis.setRangeMode(timeMode);
    outputTimePlot.yAxis.setRangeMode(timeMode);
    const bool range360 = GlobalSettings::live().phaseRange == 1;
    phasePlot.setPhaseAxis(range360);
    phaseFullPlot.setPhaseAxis(range360);
    setXAxisFromWindow();
}

// Brings everything derived from the buffer up to date. Without data it clears the texts and the
// old extents and returns before fresp(), which needs a buffer.
void CGraphFresp::recompute()
{
    if (!hasData()) {
        averagesText_.clear();
        speedText_.clear();
        statusText_.clear();
        for (GraphAxis* axis : { &magnitudePlot.yAxis, &magnitudeFullPlot.yAxis, &nyquistPlot.xAxis, &nyquistPlot.yAxis,
                 &realPlot.yAxis, &imagPlot.yAxis, &inputTimePlot.yAxis, &outputTimePlot.yAxis })
            axis->resetDataExtent();
        return;
    }
    k6200::DataBufferFresp& f = fresp();
    updateView(static_cast<int>(f.currentHeader->dataLength), 0.0);
    updateAveragesText();
    updateSpeedText();
    updateStatusText();
    magnitudePlot.yAxis.setDataRange(0.0, f.maximum);
    magnitudeFullPlot.yAxis.setDataRange(0.0, f.maximum);
    // Neither part of a complex number can exceed its magnitude, so the largest magnitude bounds
    // both: 3 + 4i has magnitude 5 and fits in -5 to 5. One shared bound also gives the two
    // Nyquist axes equal ranges.
    for (GraphAxis* axis : { &nyquistPlot.xAxis, &nyquistPlot.yAxis, &realPlot.yAxis, &imagPlot.yAxis })
        axis->setDataRange(-f.maximum, f.maximum);
    // The scales are indexed by signal: 0 and 1 for the time signals of A and B, 2 and 3 for their
    // spectra. Time signals swing both ways around zero, while the spectra start at it.
    inputTimePlot.yAxis.setDataRange(-f.scales[0], f.scales[0]);
    outputTimePlot.yAxis.setDataRange(-f.scales[1], f.scales[1]);
    spectrumAPlot.yAxis.setDataRange(0.0, f.scales[2]);
    spectrumBPlot.yAxis.setDataRange(0.0, f.scales[3]);
    // The sample count may have changed with the new data, so the window gets it before the
    // trigger offset is applied. followTimeWindow() comes after both so that the plots receive the
    // window as those calls leave it. With no samples, lastSample is -1.
    timeView_.setAxis(timeSampleCount(), dataBuffer()->currentParams->getSamplePeriod(), 0.0);
    const int lastSample = timeSampleCount() - 1;
    applyTriggerOffset(inputTimePlot.xAxis, timeView_, 0, lastSample);
    applyTriggerOffset(outputTimePlot.xAxis, timeView_, 0, lastSample);
    followTimeWindow();
    const k6200::GraphViewSettings& settings = viewSettings();
    const ChannelSensors& sensors = *f.currentSensors;
    unitA_ = unitText(&sensors.ac[0].unit);
    unitB_ = unitText(&sensors.ac[1].unit);
    spectrumUnitA_
        = unitLabelText(&sensors.ac[0].unit, &settings.detector, &settings.axisY, false, false, false, nullptr);
    spectrumUnitB_
        = unitLabelText(&sensors.ac[1].unit, &settings.detector, &settings.axisY, false, false, false, nullptr);
    // The response is output over input, hence B's unit over A's: V for B and N for A give V/N. A
    // Y setting of 2 shows dB instead.
    magnitudeUnit_ = settings.axisY == 2 ? std::wstring(L"dB") : unitB_ + L"/" + unitA_;
}

// The overlay has its own 0 to 1.2 axis, so the coherence doesn't follow the host plot's Y zoom.
// It sets and clears its own clip, which means the caller must select the host's clip afterwards.
void CGraphFresp::drawCoherenceOverlay(Canvas& canvas, SignalWindowDynamic& overlay) const
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    overlay.selectPlotClip(canvas);
    overlay.drawCurve(canvas, { scheme[ColourScheme::Grid], 1, PenStyle::Solid }, fresp().coherence.data(),
        view().start(), view().end());
    overlay.drawLevelLine(canvas, { scheme[ColourScheme::Grid], 1, PenStyle::Dotted }, 1.0);
    overlay.clearClip(canvas);
}

// Builds a text such as f=50;ord=2;A=1.5;Coh=0.980. The X axis of magnitudeFullPlot can convert
// the cursor for any frequency view, because initAxes() gives all of them the same factor.
std::wstring CGraphFresp::frequencyReadout(std::wstring_view name, const std::wstring& value, bool withCoherence) const
{
    const int cursor = view().cursor();
    std::wstring text = L"f=" + statusValueText(toDisplay(magnitudeFullPlot.xAxis, cursor));
    const double speed = dataBuffer()->currentHeader->speed;
    if (speed > 0.0)
        text += L";ord=" + statusValueText((view().offset() + cursor * xResolution_) / speed);
    text += L";" + std::wstring(name) + L"=" + value;
    if (withCoherence)
        text += L";Coh=" + fixed3Text(valueAt(fresp().coherence.data()));
    return text;
}

// The text is stored before the visibility test, so readout() works even while read-outs are
// hidden. In views with two plots the second call overwrites the first, and readout() returns the
// lower plot's text.
void CGraphFresp::drawReadout(Canvas& canvas, const SignalWindow& plot, const std::wstring& text)
{
    readout_ = text;
    if (!showReadouts)
        return;
    CanvasStateGuard keep(canvas);
    canvas.setFont(GraphFont::Readout);
    canvas.setTextColour(GuiResources::instance().scheme()[ColourScheme::TextNotSelected]);
    plot.drawTextLineRight(canvas, text, 0);
}

void CGraphFresp::drawFrequencyCurve(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour,
    std::wstring_view yUnit, SignalWindowDynamic* overlay, bool asLines)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    drawAxesAndGrid(canvas, plot);
    // The overlay goes first so that the main curve lies on top of it, and because it clears the
    // clip that the next line sets for this plot.
    if (overlay)
        drawCoherenceOverlay(canvas, *overlay);
    plot.selectPlotClip(canvas);
    if (asLines)
        plot.drawStems(canvas, { scheme.channel(1), 1, PenStyle::Solid }, values, view().start(), view().end());
    plot.drawCurve(canvas, { colour, 1, PenStyle::Solid }, values, view().start(), view().end());
    const double value = valueAt(values);
    const bool showValues = GlobalSettings::live().showCursorValues;
    if (showReadouts && value < DBL_MAX)
        plot.drawCursorCross(canvas, plot.style.cursor, view().cursor(), value, showValues, showValues);
    // The clip is removed before the axis units are written, so that it can't cut off text outside
    // the plot area.
    plot.clearClip(canvas);
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    plot.drawAxisUnits(canvas, k6200::frequencyUnitName(), yUnit);
}

void CGraphFresp::drawTimeSignal(Canvas& canvas, SignalWindowDynamic& plot, const double* values, uint32_t colour,
    std::wstring_view unit, bool input)
{
    drawAxesAndGrid(canvas, plot);
    plot.selectPlotClip(canvas);
    plot.drawCurve(canvas, { colour, 1, PenStyle::Solid }, values, timeView_.start(), timeView_.end());
    drawTriggerMarker(canvas, plot, timeView_);
    // The analysis window is positioned relative to the trigger sample. The input and output
    // channels can have different windows, and types other than transient and exponential draw no
    // outline.
    const int trigger = triggerIndex();
    const k6200::MeasParams& params = *dataBuffer()->currentParams;
    const k6200::WindowParam* window = input ? params.getWindow() : params.getOutputWindow();
    if (window && (window->type == k6200::WindowTransient || window->type == k6200::WindowExponential)) {
        // The period is scaled by 1000 to match the unit of shift and length, and the quotients
        // are cut to whole samples. With a scaled period of 0.5, trigger 100, shift 10.3 and
        // length 50, the outline runs from 120 to 220. A period of 0 puts it at the trigger with
        // length 0.
        const double period = params.getSamplePeriod() * 1000.0;
        const double start = trigger + (period > 0.0 ? static_cast<int>(window->shift / period) : 0);
        const double length = period > 0.0 ? static_cast<int>(window->length / period) : 0;
        CanvasStateGuard keep(canvas);
        canvas.setPen(plot.style.cursor);
        canvas.setBrush(DrawBrush::none());
        if (window->type == k6200::WindowTransient)
            plot.drawWindowBox(canvas, start, start + length);
        else
            plot.drawExponentialWindow(canvas, start, start + length, timeView_.end());
    }
    // The inner max keeps the upper limit at 0 or more, as std::clamp needs ordered limits. The
    // reads of values[cursor] are further guarded by the sample count.
    const int cursor = std::clamp(timeView_.cursor(), 0, std::max(timeSampleCount() - 1, 0));
    const bool showValues = GlobalSettings::live().showCursorValues;
    if (showReadouts && timeSampleCount() > 0)
        plot.drawCursorCross(canvas, plot.style.cursor, cursor, values[cursor], showValues, showValues);
    plot.clearClip(canvas);
    plot.drawAxisUnits(canvas, timeUnit_, unit);
    if (timeSampleCount() > 0)
        drawReadout(canvas, plot,
            L"t=" + withUnit(statusValueText(toDisplay(plot.xAxis, cursor)), timeUnit_) + L";" + (input ? L"A" : L"B")
                + L"=" + withUnit(statusValueText(toDisplay(plot.yAxis, values[cursor])), unit));
}

void CGraphFresp::draw(Canvas& canvas)
{
    const ColourScheme& scheme = GuiResources::instance().scheme();
    canvas.setTextColour(scheme[ColourScheme::TextNotSelected]);
    canvas.setFont(GraphFont::Axis);
    readout_.clear();
    // The notice replaces the whole graph, and readout_ stays empty from the clear above.
    // Returning here also keeps fresp() and the cursor reads away from missing data.
    if (!hasData() || pointCount_ <= 0) {
        drawNotice(canvas, magnitudeFullPlot, noDataText(subtitle_), L"", scheme[ColourScheme::TextNotSelected]);
        return;
    }
    k6200::DataBufferFresp& f = fresp();
    const uint32_t first = scheme[ColourScheme::Signal1];
    const auto value = [&](const SignalWindowDynamic& plot, const double* values) {
        return statusValueText(toDisplay(plot.yAxis, valueAt(values)));
    };
    switch (frespView()) {
    case MagnitudePhase:
        // Magnitude is drawn with stems and the coherence overlay. The phase plot below it gets
        // neither, and its read-out omits the coherence, which the upper one already gives.
        drawFrequencyCurve(
            canvas, magnitudePlot, f.amplitude.data(), first, magnitudeUnit_, &coherenceOverlayTop, true);
        drawReadout(canvas, magnitudePlot, frequencyReadout(L"A", value(magnitudePlot, f.amplitude.data()), true));
        drawFrequencyCurve(canvas, phasePlot, f.phase.data(), first, L"\u00b0", nullptr, false);
        drawReadout(canvas, phasePlot, frequencyReadout(L"P", phaseText(valueAt(f.phase.data())), false));
        break;
    case RealImaginary:
        drawFrequencyCurve(canvas, realPlot, f.real.data(), first, magnitudeUnit_, &coherenceOverlayTop, false);
        drawReadout(canvas, realPlot, frequencyReadout(L"Re", value(realPlot, f.real.data()), true));
        drawFrequencyCurve(canvas, imagPlot, f.imaginary.data(), first, magnitudeUnit_, &coherenceOverlayBottom, false);
        drawReadout(canvas, imagPlot, frequencyReadout(L"Im", value(imagPlot, f.imaginary.data()), true));
        break;
    case Nyquist: {
        drawAxesAndGrid(canvas, nyquistPlot);
        nyquistPlot.selectPlotClip(canvas);
        // The frequency is the hidden parameter of this curve: view() selects the lines, and each
        // gives a point of real and imaginary part. The cursor is shown as a dot and needs both
        // values to be valid.
        nyquistPlot.drawXYPolyline(
            canvas, { first, 1, PenStyle::Solid }, f.real.data(), f.imaginary.data(), view().start(), view().end());
        const double re = valueAt(f.real.data());
        const double im = valueAt(f.imaginary.data());
        if (showReadouts && re < DBL_MAX && im < DBL_MAX)
            nyquistPlot.drawDot(canvas, re, im, 4, nyquistPlot.style.cursor, DrawBrush::none());
        nyquistPlot.clearClip(canvas);
        drawReadout(canvas, nyquistPlot,
            L"Re=" + statusValueText(toDisplay(nyquistPlot.xAxis, re)) + L";Im="
                + statusValueText(toDisplay(nyquistPlot.yAxis, im)));
        break;
    }
    case Magnitude:
        drawFrequencyCurve(
            canvas, magnitudeFullPlot, f.amplitude.data(), first, magnitudeUnit_, &coherenceOverlayFull, true);
        drawReadout(
            canvas, magnitudeFullPlot, frequencyReadout(L"A", value(magnitudeFullPlot, f.amplitude.data()), true));
        break;
    case Phase:
        drawFrequencyCurve(canvas, phaseFullPlot, f.phase.data(), first, L"\u00b0", nullptr, false);
        drawReadout(canvas, phaseFullPlot, frequencyReadout(L"P", phaseText(valueAt(f.phase.data())), false));
        break;
    case Coherence:
        drawFrequencyCurve(canvas, coherenceFullPlot, f.coherence.data(), first, L"", nullptr, false);
        drawReadout(
            canvas, coherenceFullPlot, frequencyReadout(L"Coh", fixed3Text(valueAt(f.coherence.data())), false));
        break;
    case TimeSignals:
        if (timeSampleCount() > 0) {
            drawTimeSignal(canvas, inputTimePlot, f.processorSamples[0].data(), colourA_, unitA_, true);
            drawTimeSignal(canvas, outputTimePlot, f.processorSamples[1].data(), colourB_, unitB_, false);
        }
        break;
    case AutoSpectra: {
        // The line setting of the view applies to the spectra alone; the magnitude curves are
        // drawn with stems regardless of it.
        const bool lines = viewSettings().graphLines == 1;
        drawFrequencyCurve(canvas, spectrumAPlot, f.processorLines[0].data(), colourA_, spectrumUnitA_, nullptr, lines);
        drawReadout(
            canvas, spectrumAPlot, frequencyReadout(L"A1", value(spectrumAPlot, f.processorLines[0].data()), false));
        drawFrequencyCurve(canvas, spectrumBPlot, f.processorLines[1].data(), colourB_, spectrumUnitB_, nullptr, lines);
        drawReadout(
            canvas, spectrumBPlot, frequencyReadout(L"A2", value(spectrumBPlot, f.processorLines[1].data()), false));
        break;
    }
    default:
        break;
    }
    if (!statusText_.empty()) {
        canvas.setFont(GraphFont::Readout);
        canvas.setTextColour(scheme[ColourScheme::TextWarning]);
        magnitudePlot.drawTextLineRight(canvas, statusText_, 1);
    }
}
