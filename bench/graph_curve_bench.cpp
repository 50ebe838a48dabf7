// Drawing a curve of a million samples into a plot 700 pixels wide through the graph drawing
// interface (into a canvas that only counts the calls), against a bare minimum-and-maximum pass
// over the same samples: decimation should cost little more than reading the samples once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Comparison.h"
#include "graph/model/SignalWindowDynamic.h"
#include "graph/model/testing/FixedTextMeasure.h"
#include "graph/model/testing/RecordingCanvas.h"

namespace {

constexpr int sampleCount = 1000000;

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

void curveThroughCanvas(benchmark::State& state)
{
    const std::vector<double>& values = samples();
    FixedTextMeasure measure;
    CountingCanvas canvas(measure);
    SignalWindowDynamic area;
    area.plotRect = { 50, 0, 750, 400 };
    area.xAxis.setPixelSpan(50, 750);
    area.xAxis.setUserRange(0, sampleCount - 1);
    area.yAxis.setPixelSpan(400, 0);
    area.yAxis.setRangeMode(AxisRangeMode::User);
    area.yAxis.setUserRange(-1.5, 1.5);
    for (auto _ : state) {
        area.drawCurve(canvas, {}, values.data(), 0, sampleCount - 1);
        benchmark::DoNotOptimize(canvas.checksum);
    }
    state.counters["calls per draw"] = static_cast<double>(canvas.calls) / static_cast<double>(state.iterations());
}

void bareMinMax(benchmark::State& state)
{
    const std::vector<double>& values = samples();
    for (auto _ : state) {
        const double* v = values.data();
        double lowest = v[0];
        double highest = v[0];
        for (int i = 1; i < sampleCount; ++i) {
            lowest = v[i] < lowest ? v[i] : lowest;
            highest = v[i] > highest ? v[i] : highest;
        }
        benchmark::DoNotOptimize(lowest);
        benchmark::DoNotOptimize(highest);
    }
}

} // namespace

BENCHMARK(curveThroughCanvas)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(bareMinMax)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    return bench::runComparisons(argc, argv,
        "a million-sample curve decimated into 700 pixel columns through the drawing interface vs a bare "
        "min/max pass over the same doubles, in bench/graph_curve_bench.cpp",
        "both baseline x86-64 (the curve code has no dispatched kernels)",
        { { "curve of 1e6 samples / min-max pass", "curveThroughCanvas", "bareMinMax", 1.5 } });
}
