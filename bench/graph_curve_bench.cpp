// Drawing a curve of a million samples into a plot 700 pixels wide through the graph drawing
// interface onto a QPainter over an offscreen image, against the same picture drawn from a bare
// pass that takes each pixel column's first, lowest, highest and last sample and hands the points
// to one QPainter polyline: decimation and drawing should cost little more than that.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "graph/QtGraphCanvas.h"
#include "graph/model/SignalWindowDynamic.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int sampleCount = 1000000;
constexpr int plotLeft = 50;
constexpr int plotRight = 750;
constexpr int plotHeight = 400;
constexpr double lowestShown = -1.5;
constexpr double highestShown = 1.5;
constexpr uint32_t curveColour = 0xff2060c0;

const std::vector<double>& samples()
{
    static const std::vector<double> values = [] {
        std::vector<double> v(sampleCount);
        uint32_t noise = 12345;
        for (int i = 0; i < sampleCount; ++i) {
            noise = noise * 1664525u + 1013904223u;
            v[static_cast<size_t>(i)] = std::sin(i * 0.0007) + (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.2;
        }
        return v;
    }();
    return values;
}

QImage blankImage()
{
    return QImage(plotRight + plotLeft, plotHeight, QImage::Format_RGB32);
}

// The pixels the last drawing coloured: both sides must draw the curve, not skip it.
void countDrawn(benchmark::State& state, const QImage& image)
{
    const QRgb blank = QColor(Qt::white).rgb();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            drawn += row[x] != blank ? 1 : 0;
        }
    }
    state.counters["drawnPixels"] = drawn;
}

void curveThroughCanvas(benchmark::State& state)
{
    const std::vector<double>& values = samples();
    QImage image = blankImage();
    QtTextMeasure measure(1.0);
    SignalWindowDynamic area;
    area.plotRect = { plotLeft, 0, plotRight, plotHeight };
    area.xAxis.setPixelSpan(plotLeft, plotRight);
    area.xAxis.setUserRange(0, sampleCount - 1);
    area.yAxis.setPixelSpan(plotHeight, 0);
    area.yAxis.setRangeMode(AxisRangeMode::User);
    area.yAxis.setUserRange(lowestShown, highestShown);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QtGraphCanvas canvas(painter, measure);
        area.drawCurve(canvas, { curveColour, 1, PenStyle::Solid }, values.data(), 0, sampleCount - 1);
    }
    countDrawn(state, image);
}

// Column c holds the samples whose index maps into it; its points go first, lowest, highest, last.
void bareColumnsAndPolyline(benchmark::State& state)
{
    const std::vector<double>& values = samples();
    QImage image = blankImage();
    const int columns = plotRight - plotLeft;
    const double scale = plotHeight / (highestShown - lowestShown);
    const auto pixel = [&](double v) { return static_cast<int>(std::lround((highestShown - v) * scale)); };
    QPolygon points;
    points.reserve(4 * columns);
    const QPen pen(QColor::fromRgba(curveColour), 1, Qt::SolidLine, Qt::FlatCap);
    for (auto _ : state) {
        image.fill(Qt::white);
        points.clear();
        const double* v = values.data();
        for (int c = 0; c < columns; ++c) {
            const int from = static_cast<int>(static_cast<int64_t>(c) * sampleCount / columns);
            const int to = static_cast<int>(static_cast<int64_t>(c + 1) * sampleCount / columns);
            double lowest = v[from];
            double highest = v[from];
            for (int i = from + 1; i < to; ++i) {
                lowest = v[i] < lowest ? v[i] : lowest;
                highest = v[i] > highest ? v[i] : highest;
            }
            const int x = plotLeft + c;
            points << QPoint(x, pixel(v[from])) << QPoint(x, pixel(lowest)) << QPoint(x, pixel(highest))
                   << QPoint(x, pixel(v[to - 1]));
        }
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawPolyline(points);
    }
    countDrawn(state, image);
}

} // namespace

BENCHMARK(curveThroughCanvas)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(bareColumnsAndPolyline)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GuiResources::instance().createFonts();
    return bench::runComparisons(argc, argv,
        "a million-sample curve drawn into 700 pixel columns of an offscreen image through the graph drawing "
        "interface vs a bare first/min/max/last-per-column pass drawn as one QPainter polyline, in "
        "bench/graph_curve_bench.cpp",
        "both baseline x86-64, drawing with the same Qt library",
        { { "curve of 1e6 samples / bare columns and polyline", "curveThroughCanvas", "bareColumnsAndPolyline",
            1.5 } });
}
