// Renders the drawing pieces of the graphs onto one PNG sheet, so that a person can check label
// placement and decimation without the instrument: axes of every kind at the widths of the 800 x 600
// screen and of a larger one, a decimated curve of a million samples, envelopes, bars and band
// labels, polar plots, cursor read-outs, a cascade with its slice and a spectrogram.

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/util/FileTime.h"
#include "graph/LayerWnd.h"
#include "graph/QtGraphCanvas.h"
#include "graph/model/AngleLabel.h"
#include "graph/model/SignalWindow2D.h"
#include "graph/model/SignalWindow3D.h"
#include "graph/model/SignalWindowCircular.h"
#include "graph/model/SignalWindowFlat.h"
#include "ui/model/ColourScheme.h"

namespace {

// Paints twelve axis panels and six data panels onto one QImage, saves it, and then cuts optional
// pieces out of it. A panel function frames and captions its rectangle, lays out a window object
// inside it, sets the ranges and draws axes first, data after. All panels share one Canvas, so the
// pen, brush, font, text colour or clip set by one remains for the next unless it is put back. The
// cascade also needs the QPainter beneath that canvas, because its picture is built in a widget's
// own layers and copied across as an image.
constexpr double pi = std::numbers::pi;

// A caption of the sheet itself (not a text of the program).
void caption(Canvas& canvas, const PixelRect& rect, const wchar_t* text)
{
    // Stays selected after the return. The text colour, too, ends as white whatever it was before,
    // and the axis labels that follow rely on that.
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(rgbColour(255, 255, 0));
    canvas.text(rect.left + 4, rect.top + 2, text, TextAlign::Left | TextAlign::Top);
    canvas.setTextColour(rgbColour(255, 255, 255));
}

void frame(Canvas& canvas, const PixelRect& rect)
{
    // Keeps the grey pen and the empty brush from leaking into the panel that is drawn next.
    CanvasStateGuard keep(canvas);
    canvas.setPen({ rgbColour(90, 90, 90), 1, PenStyle::Solid });
    // Without a brush only the outline is drawn; a brush left over from an earlier panel would
    // fill the whole rectangle.
    canvas.setBrush(DrawBrush::none());
    canvas.rectangle(rect);
}

// The plot of a panel below its caption line.
PixelRect inner(const PixelRect& r, int captionHeight)
{
    // The caption starts 2 pixels below the top, so the extra 4 leave 2 pixels under its text.
    // With a caption height of 14, { 20, 20, 800, 170 } becomes { 22, 38, 798, 168 }; the 2 pixels
    // at the other sides keep the plot off the frame.
    return { r.left + 2, r.top + captionHeight + 4, r.right - 2, r.bottom - 2 };
}

// The order is fixed: main casts 0 to 5 to this type and axisPanel uses the value as an index into
// its captions. A new kind needs a caption at the same position and a larger loop limit in main.
enum class AxisKind { Linear, Log, Decibel, Date, Elapsed, Phase };

// Runs twice for each kind, at 780 x 150 and at 1260 x 190 pixels, so the same ranges can be
// compared at two label densities.
void axisPanel(Canvas& canvas, const PixelRect& rect, AxisKind kind)
{
    const int captionHeight = canvas.measure().height(GraphFont::Axis);
    frame(canvas, rect);
    static const wchar_t* const names[] = { L"linear: 0..1000 and 0..7.3 (nice)", L"logarithmic: 2..20000 and 1e-3..10",
        L"decibel: data to -7 dB, 60 dB deep", L"date: three days and twenty minutes",
        L"elapsed: 0..5400 s", L"phase: -180..180 and 0..360" };
    caption(canvas, rect, names[static_cast<int>(kind)]);
    SignalWindowDynamic area;
    // The default for all kinds; the logarithmic case replaces it with a user range.
    area.yAxis.setRangeMode(AxisRangeMode::Data);
    area.layout(canvas.measure(), inner(rect, captionHeight), 0, true);
    const FILETIME base = fileTimeFromTicks(133500000000000000LL); // 2024, in the spring
    bool date = false;
    bool elapsed = false;
    switch (kind) {
    case AxisKind::Linear:
        area.xAxis.setUserRange(0, 1000);
        area.yAxis.setDataRange(0.2, 7.3);
        break;
    // Both lower limits have to be above zero, since a logarithmic scale has no place for it. The
    // y axis changes to the user mode so that 1e-3 to 10 is taken instead of a data range.
    case AxisKind::Log:
        area.xAxis.setScale(AxisScale::Log);
        area.xAxis.setUserRange(2, 20000);
        area.yAxis.setScale(AxisScale::Log);
        area.yAxis.setRangeMode(AxisRangeMode::User);
        area.yAxis.setUserRange(1e-3, 10);
        break;
    case AxisKind::Decibel:
        area.xAxis.setUserRange(0, 25600);
        area.yAxis.setScale(AxisScale::Decibel);
        area.yAxis.setDynamicRange(60);
        // The upper value is 10^(-7/20) = 0.447, which is -7 dB relative to 1, so the top of the
        // data does not fall on a round decibel step. The lower one, 0.001, is -60 dB.
        area.yAxis.setDataRange(0.001, std::pow(10.0, -7.0 / 20));
        break;
    case AxisKind::Date:
        // In seconds: 3 * 86400 + 1200 = 260400. The odd twenty minutes keep the right end from
        // falling a whole number of days after the start.
        area.xAxis.setUserRange(0, 3 * 86400 + 1200);
        area.yAxis.setDataRange(0, 2.5);
        date = true;
        break;
    case AxisKind::Elapsed:
        area.xAxis.setUserRange(0, 5400);
        area.yAxis.setDataRange(0, 12);
        elapsed = true;
        break;
    // Only the x range is given here; the -180 to 180 of the caption is left to setPhaseAxis.
    case AxisKind::Phase:
        area.xAxis.setUserRange(0, 360);
        area.xAxis.setSubMode(AxisLabelStyle::Phase);
        area.setPhaseAxis(false);
        break;
    }
    // The date axis alone needs the base time. Linear, logarithmic, decibel and phase axes share
    // the ordinary drawing call.
    if (date) {
        area.drawXAxisStyle5(canvas, area.plotRect, base);
    } else if (elapsed) {
        area.drawXAxisStyle4(canvas, area.plotRect);
    } else {
        area.drawXAxis(canvas, area.plotRect);
    }
    area.drawYAxis(canvas, area.plotRect);
    area.drawXGrid(canvas, area.plotRect, true);
    area.drawYGrid(canvas, area.plotRect, true);
}

// Builds a signal with far more samples than pixels: the panel is 676 pixels wide, so a column
// stands for more than 1400 samples. Bursts, noise and a missing value show whether decimation
// keeps the extremes.
void curvePanel(Canvas& canvas, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"a curve of 1 000 000 samples, decimated per pixel column");
    constexpr int count = 1000000;
    std::vector<double> values(count);
    // The fixed start value gives the same noise, and so the same picture, at every run.
    uint32_t noise = 1;
    for (int i = 0; i < count; ++i) {
        // A linear congruential generator; the unsigned product wraps modulo 2^32, which is
        // intended and well defined.
        noise = noise * 1664525u + 1013904223u;
        // True for i / 50000 = 1, 5, 9, 13 and 17, which makes five bursts, the first from sample
        // 50000 to 99999. A burst cycle is about 21 samples long, so a single pixel column holds
        // many whole cycles.
        const double burst = (i / 50000) % 4 == 1 ? 0.8 * std::sin(i * 0.3) : 0.0;
        // The slow sine has a period of 125000 samples, eight across the panel. The upper 24 bits
        // of the noise divided by 2^24 lie in 0 to below 1, giving -0.15 to below 0.15: the first
        // state, 1015568748, shifts to 3967065, and (0.2365 - 0.5) * 0.3 = -0.079.
        values[static_cast<size_t>(i)] = std::sin(i * 2.0 * pi / 125000.0) + burst + (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.3;
    }
    // Lies outside the bursts (600000 / 50000 = 12, and 12 % 4 = 0) and shares its pixel column
    // with over a thousand ordinary samples.
    values[600000] = DBL_MAX; // a gap
    SignalWindowDynamic area;
    area.layout(canvas.measure(), inner(rect, canvas.measure().height(GraphFont::Axis)), 0, true);
    area.xAxis.setUserRange(0, count - 1);
    area.yAxis.setRangeMode(AxisRangeMode::Data);
    // Given by hand: the parts add up to at most 1 + 0.8 + 0.15 = 1.95, whereas a search for the
    // maximum would meet the DBL_MAX of the gap.
    area.yAxis.setDataRange(-2, 2);
    area.drawXAxis(canvas, area.plotRect);
    area.drawYAxis(canvas, area.plotRect);
    area.drawXGrid(canvas, area.plotRect, true);
    area.drawYGrid(canvas, area.plotRect, true);
    // Set after the axes, whose labels lie outside the plot and would be cut off, and cleared
    // again because the next panel uses the same canvas.
    area.selectPlotClip(canvas);
    area.drawCurve(canvas, { rgbColour(0, 170, 255), 1, PenStyle::Solid }, values.data(), 0, count - 1);
    area.clearClip(canvas);
}

// Splits the panel in two halves, each with its own window: envelopes over sample indices above,
// bars over band indices below.
void envelopePanel(Canvas& canvas, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"min/max and peak envelopes; third-octave bars with band labels");
    const PixelRect plots = inner(rect, canvas.measure().height(GraphFont::Axis));
    const int middle = (plots.top + plots.bottom) / 2;

    constexpr int count = 20000;
    std::vector<double> lower(count);
    std::vector<double> upper(count);
    for (int i = 0; i < count; ++i) {
        // Stays within 0.1 to 0.9. With the ripple of 0.1 added, upper lies in 0 to 1 and lower in
        // -1 to 0, so the two never cross and both fit the -1.2 to 1.2 axis.
        const double level = 0.5 + 0.4 * std::sin(i * 0.0009) * std::sin(i * 0.00013);
        lower[static_cast<size_t>(i)] = -level - 0.1 * std::sin(i * 0.05);
        upper[static_cast<size_t>(i)] = level + 0.1 * std::cos(i * 0.07);
    }
    SignalWindowDynamic top;
    top.layout(canvas.measure(), { plots.left, plots.top, plots.right, middle }, 0, true);
    top.xAxis.setUserRange(0, count - 1);
    top.yAxis.setUserRange(-1.2, 1.2);
    top.drawXAxis(canvas, top.plotRect);
    top.drawYAxis(canvas, top.plotRect);
    top.selectPlotClip(canvas);
    top.drawMinMaxEnvelope(canvas, { rgbColour(0, 120, 200), 1, PenStyle::Solid }, lower.data(), upper.data(), 0, count - 1);
    top.drawPeakEnvelope(canvas, { rgbColour(255, 255, 0), 1, PenStyle::Solid }, upper.data(), 0, count - 1);
    top.clearClip(canvas);

    std::vector<double> centres;
    std::vector<double> levels;
    for (int band = 0; band < 31; ++band) {
        // Ten bands to a decade: band 0 is 20, band 10 is 200 and band 30 is 20000.
        centres.push_back(20.0 * std::pow(10.0, band / 10.0));
        levels.push_back(0.2 + 0.7 * std::fabs(std::sin(band * 0.4)));
    }
    // Belongs to the range 20 to 30 drawn by drawValueBars, not to the bars drawn by drawBandBars.
    levels[25] = DBL_MAX; // a band without a value: a cross
    SignalWindowDynamic bottom;
    bottom.layout(canvas.measure(), { plots.left, middle + 4, plots.right, plots.bottom - 10 }, 0, true);
    bottom.xAxis.setBandRange(0, 30);
    bottom.xAxis.setPixelOrigin(0);
    bottom.yAxis.setUserRange(0, 1);
    std::vector<TickLabel> ticks;
    // The axis runs over the indices 0 to 30; the centre frequencies come in only through these
    // ticks.
    bottom.makeIndexTicks(ticks, canvas.measure(), centres.data(), 31, 0, 30, 3);
    canvas.setFont(GraphFont::Axis);
    bottom.drawXAxisWithMarks(canvas, ticks, bottom.plotRect.right, 0, L"", 0, L"");
    bottom.drawYAxis(canvas, bottom.plotRect);
    // drawBandBars is given no pen or brush, so both must be current on the canvas; drawValueBars
    // below gets its own.
    canvas.setPen({ rgbColour(0, 200, 0), 1, PenStyle::Solid });
    canvas.setBrush({ rgbColour(0, 120, 0), false });
    bottom.drawBandBars(canvas, levels.data(), 0, 19);
    bottom.drawValueBars(canvas, { rgbColour(255, 128, 0), 1, PenStyle::Solid }, { rgbColour(255, 128, 0), false }, levels.data(), 20, 30);
    // The two marker calls below are given no brush either; the green of the bars would otherwise
    // still be the current one.
    canvas.setBrush({ rgbColour(255, 255, 255), false });
    bottom.drawBarCursorWithLevel(canvas, 12, levels[12], 0.3, bottom.plotRect.right);
    // A fractional index puts the triangle slightly off the centre of band 12, beside the cursor
    // drawn there.
    bottom.drawIndexTriangle(canvas, 12.2);
}

// The left half shows a radius over one revolution, the right half an orbit. Both use the same
// angles and the same tacho flags, so their marks belong to the same samples.
void polarPanel(Canvas& canvas, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"revolution rings with tacho ticks; an orbit with probe labels and its direction");
    const PixelRect plots = inner(rect, canvas.measure().height(GraphFont::Axis));
    const int middle = (plots.left + plots.right) / 2;

    SignalWindowCircular rings;
    rings.layout(canvas.measure(), { plots.left, plots.top, middle, plots.bottom }, 0, true);
    rings.yAxis.setRangeMode(AxisRangeMode::User);
    rings.yAxis.setUserRange(-1, 1);
    rings.drawRings(canvas);
    constexpr int count = 720;
    std::vector<double> radius(count);
    std::vector<double> angle(count);
    std::vector<uint8_t> tacho(count, 0);
    for (int i = 0; i < count; ++i) {
        // Half a degree per sample. The last one is at 359.5 degrees, so the starting point is not
        // repeated.
        angle[static_cast<size_t>(i)] = i * 2.0 * pi / count;
        // The radius is signed and stays within -0.8 to 0.8, inside the user range of -1 to 1.
        radius[static_cast<size_t>(i)] = 0.6 * std::sin(angle[static_cast<size_t>(i)] * 3) + 0.2 * std::cos(angle[static_cast<size_t>(i)] * 7);
    }
    tacho[0] = 1;
    // Index 240, which is 120 degrees.
    tacho[count / 3] = 1;
    rings.drawPolarCurve(canvas, { rgbColour(0, 255, 0), 1, PenStyle::Solid }, radius.data(), angle.data(), 0, count - 1);
    rings.drawPolarFlagTicks(canvas, { rgbColour(255, 128, 0), 2, PenStyle::Solid }, tacho.data(), angle.data(), 0, count - 1);
    // Sample 100 is at 50 degrees, with the radius 0.6 * sin(150°) + 0.2 * cos(350°) = 0.497, so
    // the line should end on the curve.
    rings.drawRadius(canvas, { rgbColour(255, 255, 255), 1, PenStyle::Solid }, radius[100], angle[100]);

    SignalWindowPolar orbit;
    orbit.xAxis.setRangeMode(AxisRangeMode::User);
    orbit.yAxis.setRangeMode(AxisRangeMode::User);
    orbit.layout(canvas.measure(), { middle + 10, plots.top, plots.right, plots.bottom }, 0, true);
    // A reference, not a copy: the pixel spans and the new rectangle below are computed from the
    // old plot, and from the assignment on p shows the square.
    const PixelRect& p = orbit.plotRect;
    // Equal ranges on a square plot give both axes the same pixels per unit, without which the
    // orbit would look stretched.
    const int side = std::min(p.width(), p.height());
    orbit.xAxis.setPixelSpan(p.left, p.left + side);
    // The lower edge comes first, so that larger values lie higher up. Both spans must follow the
    // square, because layout set them for the wider or taller rectangle.
    orbit.yAxis.setPixelSpan(p.top + side, p.top);
    orbit.plotRect = { p.left, p.top, p.left + side, p.top + side };
    orbit.xAxis.setUserRange(-50, 50);
    orbit.yAxis.setUserRange(-50, 50);
    orbit.drawXAxis(canvas, orbit.plotRect);
    orbit.drawYAxis(canvas, orbit.plotRect);
    orbit.drawXGrid(canvas, orbit.plotRect, true);
    orbit.drawYGrid(canvas, orbit.plotRect, true);
    std::vector<double> x(count);
    std::vector<double> y(count);
    for (int i = 0; i < count; ++i) {
        const double a = angle[static_cast<size_t>(i)];
        // The double-frequency part makes the orbit differ from an ellipse: x reaches from -25 to
        // 35, y from -18 to 18, all inside the axes.
        x[static_cast<size_t>(i)] = 30 * std::cos(a) + 5 * std::cos(2 * a);
        y[static_cast<size_t>(i)] = 18 * std::sin(a + 0.4);
    }
    orbit.selectPlotClip(canvas);
    orbit.drawXYPolyline(canvas, { rgbColour(0, 170, 255), 1, PenStyle::Solid }, x.data(), y.data(), 0, count - 1);
    // Gets the number of points, 720, where the calls around it get the last index, 719.
    orbit.drawDirectionArrow(canvas, x.data(), y.data(), count, -50, 50, 24, { rgbColour(255, 128, 0), 2, PenStyle::Solid });
    orbit.drawFlagTicks(canvas, { rgbColour(255, 255, 0), 2, PenStyle::Solid }, x.data(), y.data(), tacho.data(), 0, count - 1);
    orbit.clearClip(canvas);
    // The middle of the square, since both ranges are symmetric about zero. The probe labels are
    // placed around it at half the side, and the clip is cleared beforehand so that it cannot cut
    // them.
    const GraphPoint centre = orbit.pixelOf(0, 0);
    AngleLabel probeX;
    AngleLabel probeY;
    probeX.place(canvas.measure(), side / 2, centre.x, centre.y);
    probeY.place(canvas.measure(), side / 2, centre.x, centre.y);
    // The two probes sit at 45 degrees to either side of the zero direction, 90 degrees apart.
    probeX.set(canvas.measure(), static_cast<float>(pi / 4), L"X1", rgbColour(0, 170, 255), { rgbColour(0, 170, 255), 1, PenStyle::Solid });
    probeY.set(canvas.measure(), static_cast<float>(-pi / 4), L"Y2", rgbColour(255, 0, 0), { rgbColour(255, 0, 0), 1, PenStyle::Solid });
    probeX.draw(canvas);
    probeY.draw(canvas);
}

void readoutPanel(Canvas& canvas, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"cursor read-outs, fault-frequency marks, sidebands, a trigger mark");
    constexpr int count = 3200;
    std::vector<double> spectrum(count);
    for (int i = 0; i < count; ++i) {
        double v = 0.02 + 0.01 * std::sin(i * 0.37);
        for (int h = 1; h <= 6; ++h) {
            v += 1.0 / h * std::exp(-std::pow((i - 250.0 * h) / 4.0, 2));
        }
        spectrum[static_cast<size_t>(i)] = v;
    }
    SignalWindowDynamic area;
    area.layout(canvas.measure(), inner(rect, canvas.measure().height(GraphFont::Axis)), 0, true);
    area.xAxis.setUserRange(0, count - 1);
    area.xAxis.setUnitFactor(0.5); // two lines a hertz
    area.yAxis.setUserRange(0, 1.1);
    area.drawXAxis(canvas, area.plotRect);
    area.drawYAxis(canvas, area.plotRect);
    area.drawYGrid(canvas, area.plotRect, true);
    area.selectPlotClip(canvas);
    area.drawCurve(canvas, { rgbColour(0, 255, 0), 1, PenStyle::Solid }, spectrum.data(), 0, count - 1);
    // drawLabelledMark takes neither pen, font nor colour, so these three settings decide how the
    // marks look. The orange text colour stays until the next panel's caption sets it to white.
    canvas.setPen({ rgbColour(255, 128, 0), 1, PenStyle::Dotted });
    canvas.setFont(GraphFont::Axis);
    canvas.setTextColour(rgbColour(255, 128, 0));
    area.drawLabelledMark(canvas, L"FTF", 3, true); // at the left edge: the texts move inside
    area.drawLabelledMark(canvas, L"4x", 1000, true);
    area.drawLabelledMark(canvas, L"BPFO", 2100, true);
    area.drawSidebandLines(canvas, { rgbColour(120, 120, 255), 1, PenStyle::Dotted }, 1000, 60, 2);
    const DrawPen cursor = area.style.cursor;
    area.drawCursorCross(canvas, cursor, 500, spectrum[500], true, true);
    area.drawCursorCross(canvas, cursor, 3150, spectrum[3150], true, true);
    area.drawTriggerMark(canvas, 1500);
    area.clearClip(canvas);
}

// The cascade in layer 0 and its moving slice in layer 1, drawn afresh over a copy of layer 0.
class CascadeView : public LayerWnd {
public:
    // Shared by both layers: onResize lays it out and sets the ranges, and drawSlice relies on
    // them.
    SignalWindow3D area;
    std::vector<std::vector<double>> spectra;
    // One entry for each of the spectra, at the same index: 0, 10 up to 110.
    std::vector<double> depths;

    CascadeView()
    {
        setLayerCount(2);
        // Lets show() run the usual sizing of a widget without a window appearing on the screen.
        setAttribute(Qt::WA_DontShowOnScreen);
        for (int s = 0; s < 12; ++s) {
            std::vector<double> v(512);
            for (int i = 0; i < 512; ++i) {
                // The peak moves 8 lines per spectrum, from 60 to 148, and its companion at twice
                // the line from 120 to 296. The last peak is the highest, at most 0.05 + 0.93 +
                // 0.02 = 1.0, which just fits the y range.
                const double peak = 60.0 + s * 8.0;
                v[static_cast<size_t>(i)] = 0.05 + (0.6 + 0.03 * s) * std::exp(-std::pow((i - peak) / 6.0, 2))
                    + 0.3 * std::exp(-std::pow((i - 2 * peak) / 8.0, 2)) + 0.02 * std::fabs(std::sin(i * 0.7 + s));
            }
            spectra.push_back(std::move(v));
            depths.push_back(s * 10.0);
        }
    }

    // Takes the value at one line out of every spectrum and draws these as a curve along the
    // depth. The index is cut to a whole number and not checked, so it must lie in 0 to 511;
    // onResize must have run before, or the area has no layout.
    void drawSlice(double index)
    {
        Canvas& c = beginLayer(1);
        std::vector<double> profile;
        for (const auto& s : spectra) {
            profile.push_back(s[static_cast<size_t>(index)]);
        }
        // The cut is taken at spectrum 5, depth 50, and its value comes from the same line as the
        // profile, so it lies on the curve.
        area.drawSliceAlongZWithCut(c, index, spectra[5][static_cast<size_t>(index)], depths[5], profile.data(), depths.data(),
            static_cast<int>(spectra.size()));
        // Both drawing passes end with this, so that the depth of the last slice does not carry
        // over into what is drawn next.
        area.resetDepth(c);
        endLayer();
        update();
    }

protected:
    // Draws the whole cascade anew for the new size. Layer 0 has to be finished before drawSlice,
    // since layer 1 starts as a copy of it.
    void onResize() override
    {
        Canvas& c = beginLayer(0);
        c.fillRect({ 0, 0, width(), height() }, area.style.background);
        c.setTextColour(rgbColour(255, 255, 255));
        area.layout(measure(), { 0, 0, width(), height() }, 0, true);
        area.xAxis.setUserRange(0, 511);
        area.yAxis.setRangeMode(AxisRangeMode::User);
        area.yAxis.setUserRange(0, 1);
        area.zAxis.setUserRange(0, 110);
        area.drawXAxis(c, area.plotRect);
        area.drawYAxis(c, area.frontRect);
        area.drawWalls(c, true);
        // From the back to the front, depth 110 down to 0, so that the filled nearer slices cover
        // the farther ones. Testing before decrementing lets the unsigned counter reach 0 and stop
        // there.
        for (size_t s = spectra.size(); s-- > 0;) {
            area.drawFilledSlice(c, 0, spectra[s].data(), 0, 511, depths[s]);
        }
        area.resetDepth(c);
        endLayer();
        drawSlice(200);
    }
};

void cascadePanel(Canvas& canvas, QPainter& painter, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"cascade; the slice at one line is drawn on the layer above it (moved twice)");
    const PixelRect plot = inner(rect, canvas.measure().height(GraphFont::Axis));
    CascadeView view;
    view.resize(plot.width(), plot.height());
    // Qt holds back the resize event of a hidden widget until it is shown, so the layers are first
    // drawn here; the drawSlice calls below need that.
    view.show();
    view.drawSlice(100);
    view.drawSlice(150);
    painter.drawImage(plot.left, plot.top, view.layer(1));
}

void spectrogramPanel(Canvas& canvas, const PixelRect& rect)
{
    frame(canvas, rect);
    caption(canvas, rect, L"spectrogram of 80 spectra over speed with its colour bar");
    std::vector<std::vector<double>> spectra;
    std::vector<double> speeds;
    for (int s = 0; s < 80; ++s) {
        const double speed = 600 + s * 30.0;
        std::vector<double> v(1601);
        for (int i = 0; i < 1601; ++i) {
            double level = 1e-3 * (1.0 + 0.5 * std::sin(i * 0.9 + s));
            for (int order = 1; order <= 4; ++order) {
                level += 0.5 / order * std::exp(-std::pow((i - order * speed / 60.0 * 4) / 3.0, 2));
            }
            level += 0.2 * std::exp(-std::pow((i - 700.0) / 5.0, 2)); // a resonance
            v[static_cast<size_t>(i)] = level;
        }
        spectra.push_back(std::move(v));
        speeds.push_back(speed);
    }
    SignalWindowFlat flat;
    flat.layout(canvas.measure(), inner(rect, canvas.measure().height(GraphFont::Axis)), 0, true);
    flat.xAxis.setUserRange(0, 1600);
    flat.xAxis.setUnitFactor(0.25);
    // Ends at 2970, the speed of the last of the 80 spectra.
    flat.yAxis.setUserRange(600, 600 + 79 * 30);
    flat.drawXAxis(canvas, flat.plotRect);
    flat.drawYAxis(canvas, flat.plotRect);
    flat.selectPlotClip(canvas);
    flat.drawSpectrogram(canvas, spectra, speeds.data(), 1.0, 60.0, 0, 1600, 300);
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the cascade's widget and before any text is measured or drawn.
    QApplication app(argc, argv);
    const char* out = argc > 1 ? argv[1] : "graphsheet.png";
    const int smallWidth = 780;
    const int largeWidth = 1260;
    const int gap = 20;
    const int axisHeightSmall = 150;
    const int axisHeightLarge = 190;
    // 2060 / 3 - 10 = 676 pixels in whole numbers. The third column then ends at 2088, inside the
    // sheet width of 2100.
    const int panelWidth = (smallWidth + largeWidth + gap) / 3 - gap / 2;
    const int panelHeight = 420;
    const int width = gap + smallWidth + gap + largeWidth + gap;
    const int axesHeight = 6 * (axisHeightLarge + gap);
    const int height = gap + axesHeight + 2 * (panelHeight + gap) + gap;

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    QtTextMeasure measure;
    {
        // Lives in a block of its own, so that it is gone before the painter it draws with is
        // ended.
        QtGraphCanvas canvas(painter, measure);
        canvas.setTextColour(rgbColour(255, 255, 255));
        for (int k = 0; k < 6; ++k) {
            const auto kind = static_cast<AxisKind>(k);
            const int top = gap + k * (axisHeightLarge + gap);
            axisPanel(canvas, { gap, top, gap + smallWidth, top + axisHeightSmall }, kind);
            axisPanel(canvas, { 2 * gap + smallWidth, top, 2 * gap + smallWidth + largeWidth, top + axisHeightLarge }, kind);
        }
        int top = gap + axesHeight;
        // Gives the rectangle of a cell below the axes: panel(1, 1) starts at 20 + 696 = 716 and
        // 1280 + 440 = 1720.
        auto panel = [&](int column, int row) {
            const int left = gap + column * (panelWidth + gap);
            const int t = top + row * (panelHeight + gap);
            return PixelRect { left, t, left + panelWidth, t + panelHeight };
        };
        curvePanel(canvas, panel(0, 0));
        envelopePanel(canvas, panel(1, 0));
        polarPanel(canvas, panel(2, 0));
        readoutPanel(canvas, panel(0, 1));
        // The cascade panel draws with the painter directly, so what the canvas still holds back
        // has to reach the sheet first.
        canvas.flush();
        cascadePanel(canvas, painter, panel(1, 1));
        spectrogramPanel(canvas, panel(2, 1));
    }
    painter.end();
    // Qt picks the image format from the file name's suffix, so an unknown suffix fails here just
    // like a folder that cannot be written.
    if (!sheet.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    // Pieces at full size for a closer look: "x,y,w,h file.png" pairs after the sheet's name.
    for (int i = 2; i + 1 < argc; i += 2) {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // A malformed rectangle and a failed save end in the same message, and pieces written
        // earlier remain. A rectangle that reaches past the sheet is still saved at its full size,
        // and a last argument without a partner is ignored by the loop.
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || !sheet.copy(x, y, w, h).save(QString::fromLocal8Bit(argv[i + 1]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
