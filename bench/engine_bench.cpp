// A whole measuring run of a typical set-up through the measuring engine, as fast as the engine
// takes the emulated USB units' blocks: per channel an overall value, a 400- and a 3200-line
// spectrum (averaged, so the run lasts about half a minute of signal), a time waveform and a
// 1/3-octave spectrum, on one unit of 4 channels and on four units of 4 channels, all at 65536 Hz,
// one result each. The signal time of a run is its settling plus its longest measurement.
// "xRealTime" is that time per second of wall time from start to end (every unit runs its own
// loop); "xRealTimePerCore" the same per second of the process's CPU time less the emulation's;
// "peakRssMB" the process's peak resident memory so far.
//
// A real unit's samples cost the host nothing to make, and a unit in real time is never far ahead
// of an engine that keeps up with it. So each emulated unit stays at most a few blocks ahead of
// what its engine has taken (it is held while the source holds `leadBlocks` or more and the run
// goes on), and the
// thread time it spends making blocks and waiting on that hold is taken out of the per-core time.
// Counted: the reading of the stream into the source's ring, decoding, filtering, the processors,
// storing the results. Not counted: the synthesis of the emulated samples.
//
// Run: ORV_SOURCE_DIR=$PWD build/release/bench/engine_bench

#include "bench/CoefficientFolder.h"
#include "bench/Comparison.h"
#include "bench/EmulatedInstrument.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/GlobalSettings.h"
#include "device/engine/HwModul.h"
#include "device/engine/MeasEngine.h"

namespace {

constexpr double blocksPerSecond = 65536.0 / 8192.0;
// Unit blocks a unit may be ahead of its engine.
constexpr uint32_t leadBlocks = 32;

// The measurements of the typical set-up on one global AC channel.
void addTypicalSet(bench::MeasurementNodes& nodes, uint8_t channel)
{
    const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    bench::addMeasurement(nodes, k6200::DataTypeWideband, channel, [](k6200::MeasParams&) {});
    bench::addMeasurement(nodes, k6200::DataTypeSpec, channel, [](k6200::MeasParams& p) {
        const uint32_t lines = 400;
        p.setLineCount(&lines);
    });
    bench::addMeasurement(nodes, k6200::DataTypeSpec, channel, [](k6200::MeasParams& p) {
        const uint32_t lines = 3200;
        const uint8_t averages = 10;
        p.setLineCount(&lines);
        p.setAverageCount(&averages);
    });
    bench::addMeasurement(nodes, k6200::DataTypeTime, channel, [](k6200::MeasParams&) {});
    bench::addMeasurement(nodes, k6200::DataTypeOctaveSpectrum, channel, [&](k6200::MeasParams& p) {
        p.params<k6200::OctaveParams>()->resolution = 1;
        p.setUnit(&velocity);
    });
}

void BM_EngineRun(benchmark::State& state)
{
    const auto units = static_cast<int32_t>(state.range(0));
    bench::EmulatedInstrument instrument(units, false);
    // The longest measurement gives the run's length, whatever it lasts.
    GlobalSettings::live().minimalMeasCountDownGlobal = 0;
    const auto& emulated = instrument.emulated;
    const auto coefficients = bench::coefficientFolder();
    double signalSeconds = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        MeasEngine engine(nullptr, instrument.driver, instrument.table);
        engine.filterEnvironment().coefficientFolder = coefficients;
        std::vector<std::wstring> errors;
        if (!engine.open(RunInputs::current(), errors)) {
            state.SkipWithError("engine not opened");
            return;
        }
        bench::MeasurementNodes nodes;
        for (int32_t channel = 0; channel < 4 * units; ++channel) {
            addTypicalSet(nodes, static_cast<uint8_t>(channel));
        }
        std::vector<std::wstring> warnings;
        for (auto& n : nodes) {
            int32_t status = 0;
            if (!engine.addBuffer(n->buffer.get(), status, errors, warnings)) {
                state.SkipWithError("buffer refused");
                return;
            }
        }
        for (const auto& device : engine.devices()) {
            SignalSource* source = device->source();
            const uint32_t unitNumber = device->unit()->unitNumber;
            if (source == nullptr || unitNumber >= emulated.size()) {
                state.SkipWithError("unit without source");
                return;
            }
            const HwModul* module = device.get();
            emulated[unitNumber]->setHold([module, source](size_t blockBytes) {
                return module->isRunning() && source->bufferedBytes() >= leadBlocks * blockBytes;
            });
        }
        double emulation0 = 0.0;
        for (const auto& unit : emulated) {
            emulation0 += unit->emulationCpuSeconds();
        }
        if (!engine.prepare(errors) || !engine.start()) {
            state.SkipWithError("run not started");
            return;
        }
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = bench::processCpuSeconds();
        while (engine.isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        double emulation = -emulation0;
        for (const auto& unit : emulated) {
            emulation += unit->emulationCpuSeconds();
        }
        cpu += bench::processCpuSeconds() - cpu0 - emulation;
        const double settling = engine.devices().front()->settlingBlocks() / blocksPerSecond;
        signalSeconds += settling + engine.countDown().totalSeconds();
        engine.stopAndFreeAll();
        for (const auto& unit : emulated) {
            unit->setHold({});
        }
        state.SetIterationTime(wall);
    }
    state.counters["xRealTime"] = benchmark::Counter(signalSeconds, benchmark::Counter::kIsRate);
    state.counters["xRealTimePerCore"] = cpu > 0.0 ? signalSeconds / cpu : 0.0;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_EngineRun)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::AddCustomContext("built for",
        "baseline x86-64, the signal kernels dispatched to " + bench::dispatchedInstructionSet() + "; no reference");
    benchmark::AddCustomContext("per-core time",
        "counts reading, decoding, filtering, processing, storing; not the emulated units' synthesis of their "
        "samples, and each unit stays at most "
            + std::to_string(leadBlocks) + " blocks ahead of its engine");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
