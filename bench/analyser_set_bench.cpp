// A measuring set of 8 measurements on each of 4 channels (32 in all) measured live, as the
// analyser page runs it: one emulated unit delivering its blocks at the pace of real time, the
// results measured again and again, and, in the second run, the page's graph container refreshed
// and repainted every 125 ms as the page's run timer does. Each run lasts 4 s of signal; its
// process CPU time over that span (every thread: the unit's loop, the processors, the painting)
// gives "xRealTimePerCore", the seconds of signal one core keeps up with per second of its time.
// The goal is at least 5 with the graphs, printed beside the engine alone.
//
// Run: ORV_SOURCE_DIR=$PWD build/release/bench/analyser_set_bench

#include <benchmark/benchmark.h>

#include "bench/CoefficientFolder.h"
#include "bench/EmulatedInstrument.h"

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/engine/MeasEngine.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "ui/resources/GuiResources.h"

namespace {

constexpr int channels = 4;
constexpr double runSeconds = 4.0;
constexpr auto refreshPeriod = std::chrono::milliseconds(125);
constexpr double goal = 5.0;

// The eight measurements of one global AC channel: two values, three spectra, two waveforms and
// a third-octave spectrum.
void addChannelSet(bench::MeasurementNodes& nodes, uint8_t channel)
{
    const auto add = [&](k6200::DataType type, auto arrange) { bench::addMeasurement(nodes, type, channel, arrange); };
    const auto lines = [](uint32_t count) { return [count](k6200::MeasParams& p) { p.setLineCount(&count); }; };
    const auto samples = [](uint32_t count) { return [count](k6200::MeasParams& p) { p.setSampleCount(&count); }; };
    add(k6200::DataTypeWideband, [](k6200::MeasParams&) {});
    add(k6200::DataTypeWideband, [](k6200::MeasParams& p) {
        const uint32_t peak = k6200::DetectTrue0P;
        p.setDetectType(&peak);
    });
    add(k6200::DataTypeSpec, lines(400));
    add(k6200::DataTypeSpec, lines(1600));
    add(k6200::DataTypeSpec, lines(3200));
    add(k6200::DataTypeTime, samples(4096));
    add(k6200::DataTypeTime, samples(16384));
    add(k6200::DataTypeOctaveSpectrum, [](k6200::MeasParams& p) {
        p.params<k6200::OctaveParams>()->resolution = 1;
        const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        p.setUnit(&velocity);
    });
}

// One unit delivering in real time, its trigger on the unit's own source.
bench::EmulatedInstrument& instrument()
{
    static bench::EmulatedInstrument i(1, true);
    k6200::InstrumentState::instance().unit(0)->setup.trigger.triggerSource = 0;
    return i;
}

void liveRun(benchmark::State& state, bool withGraphs)
{
    bench::EmulatedInstrument& unit = instrument();
    const auto coefficients = bench::coefficientFolder();
    double signal = 0.0;
    double cpu = 0.0;
    int repaints = 0;
    for (auto _ : state) {
        bench::MeasurementNodes nodes;
        for (int channel = 0; channel < channels; ++channel) {
            addChannelSet(nodes, static_cast<uint8_t>(channel));
        }
        MeasEngine engine(nullptr, unit.driver, unit.table);
        engine.filterEnvironment().coefficientFolder = coefficients;
        std::vector<std::wstring> errors;
        if (!engine.open(RunInputs::current(), errors)) {
            state.SkipWithError("engine not opened");
            return;
        }
        // Measured again and again until stopped, as a free-running set on the page.
        engine.setUnitsStopMode(1);
        std::vector<std::wstring> warnings;
        for (auto& n : nodes) {
            int32_t status = 0;
            if (!engine.addBuffer(n->buffer.get(), status, errors, warnings)) {
                state.SkipWithError("buffer refused");
                return;
            }
        }
        std::unique_ptr<CGraphWnd> graphs;
        QImage image(620, 500, QImage::Format_RGB32);
        if (withGraphs) {
            graphs = std::make_unique<CGraphWnd>(nullptr);
            graphs->setAttribute(Qt::WA_DontShowOnScreen);
            graphs->setClassHeights({ 60, 110, 120, 130, 140 });
            graphs->resize(image.size());
            graphs->show();
            for (auto& n : nodes) {
                graphs->addBufferGraph(n->buffer.get());
            }
            graphs->select(0);
        }
        if (!engine.prepare(errors) || !engine.start()) {
            state.SkipWithError("run not started");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = bench::processCpuSeconds();
        auto next = start;
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(runSeconds)) {
            next += refreshPeriod;
            std::this_thread::sleep_until(next);
            if (graphs) {
                graphs->refresh();
                graphs->render(&image);
                ++repaints;
            }
        }
        signal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += bench::processCpuSeconds() - cpu0;
        engine.stopDevices(false);
        while (engine.isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine.stopAndFreeAll();
        graphs.reset();
    }
    state.counters["xRealTimePerCore"] = cpu > 0.0 ? signal / cpu : 0.0;
    state.counters["repaints"] = repaints;
}

void engineAlone(benchmark::State& state)
{
    liveRun(state, false);
}

void engineWithGraphs(benchmark::State& state)
{
    liveRun(state, true);
}

// The headroom of each run's worst repetition, with the goal.
class HeadroomReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("xRealTimePerCore");
            if (run.run_type == Run::RT_Iteration && counter != run.counters.end()) {
                auto [place, added] = worst_.try_emplace(run.run_name.function_name, counter->second.value);
                if (!added && counter->second.value < place->second) {
                    place->second = counter->second.value;
                }
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nseconds of signal per second of CPU time (worst repetition):\n");
        for (const auto& [name, headroom] : worst_) {
            std::printf("  %-20s %6.1f", name.c_str(), headroom);
            if (name == "engineWithGraphs") {
                std::printf("   goal at least %.0f: %s", goal, headroom >= goal ? "met" : "NOT met");
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> worst_;
};

} // namespace

BENCHMARK(engineAlone)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(engineWithGraphs)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GuiResources::instance().createFonts();
    registerGraphKinds(GraphFactory::instance());
    benchmark::AddCustomContext("compares",
        "8 measurements on each of 4 channels measured live (real-time pace) with the graph container "
        "repainted every 125 ms vs the engine alone, in bench/analyser_set_bench.cpp");
    benchmark::Initialize(&argc, argv);
    HeadroomReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
