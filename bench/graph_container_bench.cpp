// Repainting a graph container after new data, into an offscreen image, against the same page
// drawn by bare QPainter calls: the background, frames, header texts, axes with their labels and
// grid, the curves (a min/max polyline per pixel column, the octave bands as filled bars) and the
// read-outs with the figures they show computed from the data. Two pages: four 3200-line spectra,
// and a 3200-line spectrum, an 8192-sample time waveform, a 10,000-point live trend and a
// third-octave spectrum. Also counts the allocations of one repaint once the graphs exist, beside
// those of the bare drawing (Qt's text drawing allocates on its own; graph/tests pins the graphs'
// own drawing at none).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "bench/Comparison.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/DataBufferTime.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/TypeParams.h"
#include "core/project/TreeNode.h"
#include "core/result/TrendClock.h"
#include "core/util/FileTime.h"
#include "graph/CGraphStatic.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "testing/AllocationCounter.h"
#include "ui/model/ModuleTable.h"
#include "ui/resources/GuiResources.h"

namespace {

// Builds pages of four synthetic measurements and times two ways of drawing them. A Node owns one
// tree node and its filled buffer, a Page owns four such nodes with the CGraphWnd that shows them,
// and BarePainter draws the same buffers with plain QPainter calls. Both benchmarks reach their
// data through page(), which makes each page once and keeps it, so they work on identical buffers.
// main has to create the application and the fonts before the first page, and drop the pages
// before the application goes.
constexpr int graphCount = 4;
constexpr int pageWidth = 620;
constexpr int pageHeight = 500;
constexpr uint32_t lineCount = 3200;
constexpr uint32_t sampleCount = 8192;
constexpr uint32_t trendPoints = 10000;
// A fixed start instead of the current time: every header is stamped from it and the trend clock
// starts at it, so each run works on the same data.
constexpr int64_t resultTime = 134'100'000'000'000'000;

// The values index BarePainter::titles, so a new or moved kind needs its title at the same
// position there.
enum class Kind { Spectrum, Time, Trend, Octave };

// Takes the id and the data length from the buffer's own node, so the node's parameters must be
// final before a fill function calls this. The fill functions then size their arrays by
// header.dataLength and not by the constants above.
ResultHeader resultHeader(const k6200::DataBuffer& buffer)
{
    ResultHeader header;
    header.nodeId = buffer.getNode()->id;
    header.timeStamp = fileTimeFromTicks(resultTime);
    header.acquisitionTime = header.timeStamp;
    header.dataLength = static_cast<uint32_t>(buffer.nodeParams().getDataLength());
    header.speed = 24.7;
    header.linearFlag = 1;
    header.averages = 1;
    return header;
}

void fillSpectrum(k6200::DataBuffer& buffer, uint32_t id)
{
    auto& spectrum = dynamic_cast<k6200::DataBufferSpec&>(buffer);
    const ResultHeader header = resultHeader(buffer);
    spectrum.resize(header.dataLength);
    for (uint32_t i = 0; i < header.dataLength; ++i)
        spectrum.amplitude[i] = 0.01 + std::fabs(std::sin(i * 0.013 * id)) * (i % 97 == 0 ? 2.0 : 0.1);
    spectrum.storeResult(header, false);
}

// A shaft at 24.7 Hz with its third harmonic and a tone, a tacho pulse per turn.
void fillTime(k6200::DataBuffer& buffer)
{
    auto& time = dynamic_cast<k6200::DataBufferTime&>(buffer);
    const ResultHeader header = resultHeader(buffer);
    const double dt = buffer.currentParams->getResolution();
    time.resize(header.dataLength);
    for (uint32_t i = 0; i < header.dataLength; ++i) {
        const double t = i * dt;
        time.samples[i] = 3.0 * std::sin(2 * M_PI * header.speed * t)
            + 1.2 * std::sin(2 * M_PI * 3 * header.speed * t + 0.5) + 0.4 * std::sin(2 * M_PI * 180 * t);
        // Flags the first sample of each new turn, where the whole number of turns so far goes up.
        // With a dt of 1 ms, 24.7 * 0.040 = 0.988 and 24.7 * 0.041 = 1.013, so sample 41 is
        // flagged. The test for i > 0 comes first because i - 1 would wrap around for the unsigned
        // 0.
        time.flags[i] = i > 0 && std::floor(header.speed * i * dt) != std::floor(header.speed * (i - 1) * dt);
    }
    time.updateDerived();
    time.storeResult(header, false);
}

// A value a second for the live trend of a run-up.
void fillTrend(k6200::DataBuffer& buffer)
{
    auto& value = dynamic_cast<k6200::DataBufferStatic&>(buffer);
    // The clock starts at the time stamp of the first point, so point i lies i seconds after the
    // start. The live trend has to be created before the loop stores into it; drawTrend later
    // dereferences it.
    TrendClock::instance().setStart(fileTimeFromTicks(resultTime));
    buffer.createLiveTrend(trendPoints, trendPoints, false);
    ResultHeader header = resultHeader(buffer);
    for (uint32_t i = 0; i < trendPoints; ++i) {
        // The product is formed in 64 bits: 9999 seconds of 100 ns ticks are about 10^11, far
        // beyond 32 bits.
        header.timeStamp = fileTimeFromTicks(resultTime + int64_t(i) * kFileTimeTicksPerSecond);
        header.acquisitionTime = header.timeStamp;
        // Two sines on a slow ramp that adds about 1.0 over the 10,000 points. The values
        // therefore never form a flat line, which drawTrend needs for its division by high - low.
        value.value = 2.0 + 0.6 * std::sin(i * 0.01) + 0.2 * std::sin(i * 0.37) + i * 1e-4;
        buffer.storeResult(header, true);
    }
}

// A bell curve centred at 55% of the bands with a ripple on top. The overall values are the root
// of the summed squares, so they are at least as large as any single band; drawOctave's scale then
// ends up at the total.
void fillOctave(k6200::DataBuffer& buffer)
{
    auto& octave = dynamic_cast<k6200::DataBufferOctave&>(buffer);
    const ResultHeader header = resultHeader(buffer);
    const uint32_t n = header.dataLength;
    octave.resize(n);
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        octave.bands[i] = 0.05 + 0.9 * std::exp(-std::pow((i - n * 0.55) / (n * 0.18), 2)) + 0.15 * std::fabs(std::sin(i * 1.3));
        sum += octave.bands[i] * octave.bands[i];
    }
    octave.overall[0] = std::sqrt(sum);
    octave.overall[1] = octave.overall[0];
    octave.overall[2] = octave.overall[0];
    octave.storeResult(header, false);
}

// The buffer is created from the address of the node member and leads back to it through
// getNode(), so a Node must stay where it is; Page holds each one by unique_ptr for that reason.
// The buffer is declared after the node and so is destroyed before it.
struct Node {
    Kind kind;
    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;

    Node(Kind k, uint32_t id)
        : kind(k)
    {
        node.initDefaultMeasurement();
        node.id = id;
        k6200::MeasurementRecord& measurement = *node.content.measurement();
        // A reference into the node's own measurement: the assignments below change what
        // CreateDataBuffer and resultHeader see. They must come before the buffer is created,
        // since the type and the length follow from them.
        k6200::MeasParams& params = measurement.params;
        switch (kind) {
        case Kind::Spectrum: {
            params = k6200::MeasParams(k6200::DataTypeSpec);
            uint32_t lines = lineCount;
            params.setLineCount(&lines);
            break;
        }
        case Kind::Time: {
            params = k6200::MeasParams(k6200::DataTypeTime);
            uint32_t samples = sampleCount;
            params.setSampleCount(&samples);
            break;
        }
        case Kind::Trend:
            params = k6200::MeasParams(k6200::DataTypeWideband);
            measurement.view.display = 1;
            break;
        case Kind::Octave:
            params = k6200::MeasParams(k6200::DataTypeOctaveSpectrum);
            params.params<k6200::OctaveParams>()->resolution = 1;
            break;
        }
        buffer = k6200::CreateDataBuffer(&node);
        // Held until the end of the constructor, so the whole fill and its storeResult run under
        // the buffer's lock.
        std::lock_guard lock(*buffer);
        switch (kind) {
        case Kind::Spectrum:
            fillSpectrum(*buffer, id);
            break;
        case Kind::Time:
            fillTime(*buffer);
            break;
        case Kind::Trend:
            fillTrend(*buffer);
            break;
        case Kind::Octave:
            fillOctave(*buffer);
            break;
        }
    }
};

// The window is given raw pointers to the buffers in nodes. Members are destroyed in reverse
// order, so with nodes declared first the window goes before the buffers it shows; keep that
// order.
struct Page {
    std::vector<std::unique_ptr<Node>> nodes;
    std::unique_ptr<CGraphWnd> wnd;
    QImage image { pageWidth, pageHeight, QImage::Format_RGB32 };

    explicit Page(const std::vector<Kind>& kinds)
    {
        registerGraphKinds(GraphFactory::instance());
        // The trend graph draws its chart on the run-up page.
        k6200::InstrumentState::instance().currentModule = ModuleRunup;
        wnd = std::make_unique<CGraphWnd>(nullptr);
        // Lets show() make the widget visible to Qt, with its layout and size in effect, without
        // putting a window on a screen.
        wnd->setAttribute(Qt::WA_DontShowOnScreen);
        wnd->setClassHeights({ 60, 110, 120, 130, 140 });
        wnd->resize(pageWidth, pageHeight);
        wnd->show();
        for (const Kind kind : kinds) {
            // The id is computed before the new node is appended, so the nodes get 300, 301, 302
            // and 303.
            nodes.push_back(std::make_unique<Node>(kind, 300 + static_cast<uint32_t>(nodes.size())));
            wnd->addBufferGraph(nodes.back()->buffer.get());
        }
        wnd->select(0);
    }

    // New data in every buffer, the container's timer refresh, the page into the image.
    void repaint()
    {
        // The values stay as they are; only the flag is set again, since a repaint of unchanged
        // buffers would not stand for new data. Each lock ends with its pass through the loop, so
        // none is held here when refresh() and render() run.
        for (auto& n : nodes) {
            std::lock_guard lock(*n->buffer);
            n->buffer->changed = true;
        }
        wnd->refresh();
        wnd->render(&image);
    }
};

// pages() is keyed by the address of these vectors, not by their contents. Both benchmarks of a
// pair must pass the same object; an equal copy would get a page of its own.
const std::vector<Kind> fourSpectra { Kind::Spectrum, Kind::Spectrum, Kind::Spectrum, Kind::Spectrum };
const std::vector<Kind> fourKinds { Kind::Spectrum, Kind::Time, Kind::Trend, Kind::Octave };

// Made on first use and gone before the application: widgets outliving it end the program badly.
std::map<const std::vector<Kind>*, std::unique_ptr<Page>>& pages()
{
    static std::map<const std::vector<Kind>*, std::unique_ptr<Page>> p;
    return p;
}

Page& page(const std::vector<Kind>& kinds)
{
    // The lookup inserts an empty pointer for a new key and the page is made into it. Should the
    // constructor throw, the entry stays empty and the next call tries again. References into a
    // std::map survive later insertions, so p stays valid.
    std::unique_ptr<Page>& p = pages()[&kinds];
    if (!p)
        p = std::make_unique<Page>(kinds);
    return *p;
}

void containerRepaint(benchmark::State& state, const std::vector<Kind>* kinds)
{
    Page& p = page(*kinds);
    // One repaint before the timing, so that work done only on the first drawing enters neither
    // the time nor the allocation count.
    p.repaint();
    int allocations = 0;
    for (auto _ : state) {
        testing_support::AllocationCounter counter;
        p.repaint();
        // Overwritten on every pass, so the reported figure is that of the last repaint and not a
        // sum or a mean. It is read before anything else in the loop could add to it.
        allocations = counter.count();
        benchmark::DoNotOptimize(p.image.constBits());
    }
    state.counters["allocations per repaint"] = allocations;
}

// The same page by hand: what each graph draws at least, with the figures its read-out shows
// computed from the data as a plain implementation would after new data.
class BarePainter {
public:
    // Copies the fonts from GuiResources, so createFonts() must have run. The two point lists are
    // members with reserved space: clear() keeps their capacity, and a curve of two points per
    // column, 1120 for a plot 560 wide, fits without a new allocation.
    BarePainter()
        : header_(GuiResources::instance().font(GuiFont::SmallBold))
        , axis_(GuiResources::instance().font(GuiFont::Graph))
        , readout_(GuiResources::instance().font(GuiFont::Dialog))
    {
        line_.reserve(4 * pageWidth);
        marks_.reserve(1024);
    }

    // Expects a page with at least graphCount nodes and stacks them from top to bottom. The casts
    // are to references, so a buffer that does not match its node's kind throws std::bad_cast.
    void paint(QImage& image, const Page& page)
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::black);
        const int height = pageHeight / graphCount;
        for (int g = 0; g < graphCount; ++g) {
            const Node& node = *page.nodes[static_cast<size_t>(g)];
            const QRect frame(0, g * height, pageWidth, height);
            // Leaves room for the value labels on the left, the header above and the axis labels
            // below. The second strip is the frame (0, 125, 620 x 125) and gives a plot at (50,
            // 150) of 560 x 75, whose bottom() is 224, as QRect counts the last pixel inside.
            const QRect plot = frame.adjusted(50, 25, -10, -25);
            drawFrame(painter, frame, plot, titles[static_cast<size_t>(node.kind)]);
            switch (node.kind) {
            case Kind::Spectrum:
                drawSpectrum(painter, plot, dynamic_cast<const k6200::DataBufferSpec&>(*node.buffer));
                break;
            case Kind::Time:
                drawTime(painter, plot, dynamic_cast<const k6200::DataBufferTime&>(*node.buffer));
                break;
            case Kind::Trend:
                drawTrend(painter, plot, *node.buffer->liveTrend);
                break;
            case Kind::Octave:
                drawOctave(painter, plot, dynamic_cast<const k6200::DataBufferOctave&>(*node.buffer));
                break;
            }
        }
    }

private:
    static constexpr const char* titles[] { "1 spectrum ch:1 R:10-1600Hz L:3200 T:2s", "2 time ch:1 B:10-1000Hz NS:8192 T:2s",
        "3 RMS ch:1 B:10-1000Hz NS:4096", "4 oct 1/3 ch:1 T:0.125s" };

    // Background, frame, header line, axes with ticks, labels and a dotted grid, the unit.
    void drawFrame(QPainter& painter, const QRect& frame, const QRect& plot, const char* title)
    {
        painter.setPen(QPen(Qt::gray, 3));
        // A stroked rectangle is as large as its rectangle plus the pen width: 617 x 122 plus 3
        // fills the 620 x 125 frame exactly and does not run into the neighbouring strip.
        painter.drawRect(frame.adjusted(1, 1, -2, -2));
        painter.setFont(header_);
        painter.setPen(Qt::white);
        painter.drawText(frame.adjusted(3, 3, -3, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(title));
        painter.drawText(frame.adjusted(3, 3, -3, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("1/1;24.7Hz"));
        painter.setFont(axis_);
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        painter.drawLine(plot.bottomLeft(), plot.topLeft());
        const QPen grid(Qt::gray, 1, Qt::DotLine);
        const QPen axis(Qt::white, 1);
        for (int t = 0; t <= 6; ++t) {
            // Multiplied before the integer division so that the rounding does not add up: for a
            // width of 560 the last tick is at 6 * 560 / 6 = 560, while six steps of 93 would end
            // at 558.
            const int x = plot.left() + t * plot.width() / 6;
            painter.setPen(grid);
            painter.drawLine(x, plot.top(), x, plot.bottom());
            painter.setPen(axis);
            painter.drawLine(x, plot.bottom(), x, plot.bottom() + 5);
            painter.drawText(x - 20, plot.bottom() + 6, 40, 14, Qt::AlignHCenter, QString::number(t * 250));
        }
        for (int t = 0; t <= 3; ++t) {
            const int y = plot.bottom() - t * plot.height() / 3;
            painter.setPen(grid);
            painter.drawLine(plot.left(), y, plot.right(), y);
            painter.setPen(axis);
            painter.drawLine(plot.left() - 5, y, plot.left(), y);
            painter.drawText(plot.left() - 45, y - 7, 40, 14, Qt::AlignRight, QString::number(t * 0.5));
        }
        painter.drawText(plot.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("mm/s RMS"));
        painter.drawText(plot.adjusted(0, 0, -2, -2), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Hz"));
    }

    void drawReadout(QPainter& painter, const QRect& plot, const QString& text)
    {
        painter.setFont(readout_);
        painter.setPen(Qt::white);
        painter.drawText(plot, Qt::AlignRight | Qt::AlignTop, text);
    }

    // A minimum and a maximum point per pixel column of the values scaled to the plot.
    void decimate(const QRect& plot, const double* values, size_t count, double bottom, double top)
    {
        line_.clear();
        const size_t columns = static_cast<size_t>(plot.width());
        const double scale = plot.height() / (top - bottom);
        for (size_t c = 0; c < columns; ++c) {
            // Column c covers the values from c * count / columns up to the start of the next
            // column, so the ranges join without gaps. With 3200 values on 560 columns the first
            // takes 0 to 4 and the second 5 to 10. With fewer values than columns a range could be
            // empty and its minimum could not be dereferenced; the from + 1 keeps one value in it,
            // and from itself stays below count.
            const size_t from = c * count / columns;
            const size_t to = std::max(from + 1, (c + 1) * count / columns);
            const auto [lo, hi] = std::minmax_element(values + from, values + to);
            const double x = plot.left() + static_cast<double>(c);
            line_.emplace_back(x, plot.bottom() - (*lo - bottom) * scale);
            line_.emplace_back(x, plot.bottom() - (*hi - bottom) * scale);
        }
    }

    void drawCurve(QPainter& painter, const QRect& plot)
    {
        // The clip must not outlast the curve, because the next strip and the axis labels are
        // drawn with the same painter outside this plot.
        painter.save();
        painter.setClipRect(plot);
        painter.setPen(QPen(QColor(0, 160, 255), 1));
        painter.drawPolyline(line_.data(), static_cast<int>(line_.size()));
        painter.restore();
    }

    void drawSpectrum(QPainter& painter, const QRect& plot, const k6200::DataBufferSpec& spectrum)
    {
        const std::vector<double>& values = spectrum.amplitude;
        double energy = 0.0;
        for (const double v : values)
            energy += v * v;
        // The largest line touches the top of the plot. It must be above zero, as decimate divides
        // by top - bottom, and the read-out below needs more than 30 lines.
        const double top = *std::max_element(values.begin(), values.end());
        decimate(plot, values.data(), values.size(), 0.0, top);
        drawCurve(painter, plot);
        drawReadout(painter, plot,
            QStringLiteral("f=30;ord=1.215;Y=%1;tot=%2").arg(values[30], 0, 'f', 3).arg(std::sqrt(energy), 0, 'f', 2));
    }

    // The curve, a tick at each tacho pulse, the trigger and the cursor lines.
    void drawTime(QPainter& painter, const QRect& plot, const k6200::DataBufferTime& time)
    {
        const std::vector<double>& values = time.samples;
        double energy = 0.0;
        double peak = 0.0;
        for (const double v : values) {
            energy += v * v;
            peak = std::max(peak, std::fabs(v));
        }
        // The range is symmetric about zero, so the zero line lies in the middle of the plot
        // whatever the sign of the largest sample.
        decimate(plot, values.data(), values.size(), -peak, peak);
        drawCurve(painter, plot);
        marks_.clear();
        // Kept as a fraction, since a sample is much narrower than a pixel: 560 / 8192 is about
        // 0.068, which puts sample 4096 at 280 pixels from the left edge.
        const double step = static_cast<double>(plot.width()) / static_cast<double>(values.size());
        for (size_t i = 0; i < time.flags.size(); ++i) {
            if (time.flags[i]) {
                const double x = plot.left() + static_cast<double>(i) * step;
                marks_.emplace_back(QPointF(x, plot.top() + 14), QPointF(x, plot.top() + 22));
            }
        }
        painter.setPen(QPen(Qt::yellow, 1));
        painter.drawLines(marks_.data(), static_cast<int>(marks_.size()));
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(plot.left() + plot.width() / 8, plot.top(), plot.left() + plot.width() / 8, plot.bottom());
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawLine(plot.center().x(), plot.top(), plot.center().x(), plot.bottom());
        drawReadout(painter, plot,
            QStringLiteral("t=0.125;Y=%1;totRMS=%2;tot0P=%3")
                .arg(values[values.size() / 2], 0, 'f', 3)
                .arg(std::sqrt(energy / static_cast<double>(values.size())), 0, 'f', 3)
                .arg(peak, 0, 'f', 3));
    }

    // Minimum and maximum per pixel column of the points by their time.
    void drawTrend(QPainter& painter, const QRect& plot, const TrendBuffer& trend)
    {
        const int n = static_cast<int>(trend.rowCount());
        const double* seconds = trend.seconds();
        const double* values = trend.column(0);
        const double low = trend.columnMinimum(0);
        const double high = trend.columnMaximum(0);
        // Needs two or more rows with different times and values that are not all equal, as both
        // differences are divisors.
        const double xScale = plot.width() / (seconds[n - 1] - seconds[0]);
        const double yScale = plot.height() / (high - low);
        line_.clear();
        // -1 means that no column has been started, so the first point opens one without a flush.
        int column = -1;
        double lo = 0.0;
        double hi = 0.0;
        const auto flush = [&] {
            line_.emplace_back(plot.left() + column, plot.bottom() - (lo - low) * yScale);
            line_.emplace_back(plot.left() + column, plot.bottom() - (hi - low) * yScale);
        };
        for (int i = 0; i < n; ++i) {
            // Points are grouped by time, not by count, which relies on ascending seconds: a
            // column is closed as soon as the next one begins. At one point a second over 9999 s
            // the scale is about 0.056 pixels per second, so points 0 to 17 share column 0 and
            // point 18 opens column 1.
            const int c = static_cast<int>((seconds[i] - seconds[0]) * xScale);
            if (c != column) {
                if (column >= 0)
                    flush();
                column = c;
                lo = hi = values[i];
            } else {
                lo = std::min(lo, values[i]);
                hi = std::max(hi, values[i]);
            }
        }
        // The loop stores a column only when another follows, so the last one has to be stored
        // here.
        flush();
        drawCurve(painter, plot);
        drawReadout(painter, plot, QStringLiteral("RMS=%1").arg(values[n - 1], 0, 'f', 3));
    }

    // A filled bar per band, the total's bar, the maximum hold as steps and the cursor's bar.
    void drawOctave(QPainter& painter, const QRect& plot, const k6200::DataBufferOctave& octave)
    {
        const uint32_t n = static_cast<uint32_t>(octave.nodeParams().getDataLength());
        const double top = std::max(*std::max_element(octave.bands, octave.bands + n), octave.overall[0]);
        const double scale = plot.height() / top;
        // Two slots more than bands: one stays empty as a gap and the last, at index n + 1, holds
        // the total's bar.
        const int bandSlots = static_cast<int>(n) + 2;
        const double width = static_cast<double>(plot.width()) / bandSlots;
        const QColor colour(0, 160, 255);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        line_.clear();
        for (uint32_t i = 0; i < n; ++i) {
            const double x = plot.left() + i * width;
            const double y = plot.bottom() - octave.bands[i] * scale;
            painter.drawRect(QRectF(x + 1, y, width - 2, plot.bottom() - y));
            // Two points at the same height per band make the polyline a staircase, 3 pixels above
            // the bars in place of a stored maximum.
            line_.emplace_back(x, y - 3);
            line_.emplace_back(x + width, y - 3);
        }
        const double totalY = plot.bottom() - octave.overall[0] * scale;
        painter.drawRect(QRectF(plot.left() + (bandSlots - 1) * width + 1, totalY, width - 2, plot.bottom() - totalY));
        // Without this the cursor's rectangle would be filled and hide the bar it is meant to
        // outline.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPolyline(line_.data(), static_cast<int>(line_.size()));
        const double cursorY = plot.bottom() - octave.bands[n / 2] * scale;
        painter.drawRect(QRectF(plot.left() + (n / 2) * width, cursorY, width, plot.bottom() - cursorY));
        painter.setFont(axis_);
        // Every third band is labelled, ten bands to the decade from 10: band 0 gives 10, band 3
        // gives 20, band 30 gives 1e+04. The box reaches 15 pixels past the band on both sides, so
        // the text stays centred on the bar.
        for (uint32_t i = 0; i < n; i += 3)
            painter.drawText(QRectF(plot.left() + i * width - 15, plot.bottom() + 6, 30 + width, 14), Qt::AlignHCenter,
                QString::number(std::pow(10.0, 1.0 + i / 10.0), 'g', 3));
        // arg() replaces every occurrence of a marker, so the one value of the cursor's band fills
        // both Y and Ymax.
        drawReadout(painter, plot,
            QStringLiteral("f=%1;Y=%2;Ymax=%2").arg(std::pow(10.0, 1.0 + n / 20.0), 0, 'g', 3).arg(octave.bands[n / 2], 0, 'f', 3));
    }

    QFont header_;
    QFont axis_;
    QFont readout_;
    std::vector<QPointF> line_;
    std::vector<QLineF> marks_;
};

void bareQPainter(benchmark::State& state, const std::vector<Kind>* kinds)
{
    // Fetched before the loop, so the making of the page is not timed even if this benchmark runs
    // first. The drawing goes into a separate image and only reads the page.
    const Page& p = page(*kinds);
    QImage image(pageWidth, pageHeight, QImage::Format_RGB32);
    BarePainter painter;
    int allocations = 0;
    for (auto _ : state) {
        testing_support::AllocationCounter counter;
        painter.paint(image, p);
        allocations = counter.count();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Qt's own text drawing allocates: the floor under the container's count.
    state.counters["allocations per repaint"] = allocations;
}

} // namespace

// The second argument becomes the part of the name after the slash, as in
// containerRepaint/spectra; main's list refers to the benchmarks by these names. Registration runs
// before main and passes only an address, so no widget is made before the application exists.
BENCHMARK_CAPTURE(containerRepaint, spectra, &fourSpectra)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK_CAPTURE(containerRepaint, kinds, &fourKinds)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK_CAPTURE(bareQPainter, spectra, &fourSpectra)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK_CAPTURE(bareQPainter, kinds, &fourKinds)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GuiResources::instance().createFonts();
    // Kept in a variable so that the pages can be cleared before the return. The map is a static
    // and would otherwise be destroyed only after main has ended and taken the application with
    // it.
    const int result = bench::runComparisons(argc, argv,
        "a graph container repainted after new data into an offscreen image, with four 3200-line spectra and with a "
        "3200-line spectrum, an 8192-sample time waveform, a 10,000-point trend and a third-octave spectrum, vs the "
        "same pages drawn by bare QPainter calls, in bench/graph_container_bench.cpp",
        "both baseline x86-64, drawing with the same Qt library",
        { { "container of four spectra / bare QPainter", "containerRepaint/spectra", "bareQPainter/spectra", 2.0 },
            { "container of four kinds / bare QPainter", "containerRepaint/kinds", "bareQPainter/kinds", 2.0 } });
    pages().clear();
    return result;
}
