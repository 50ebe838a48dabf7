// A whole measuring run of a typical set-up through the measuring engine, as fast as the emulated
// USB units deliver: per channel an overall value, a 400- and a 3200-line spectrum, a time
// waveform and a 1/3-octave spectrum, on one unit of 4 channels and on four units of 4 channels,
// all at 65536 Hz. "xRealTime" is the signal time measured per second of wall time (every unit
// runs its own loop); "xRealTimePerCore" the signal time of all channels per second of the
// process's CPU time.
//
// Run: ORV_SOURCE_DIR=$PWD build/release/bench/engine_bench

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "testing/EmulatedUnit.h"

namespace {

constexpr double blocksPerSecond = 65536.0 / 8192.0;

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Node {
    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;
};

// The measurements of the typical set-up on one global AC channel.
void addTypicalSet(std::vector<std::unique_ptr<Node>>& nodes, uint8_t channel)
{
    const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    const auto add = [&](k6200::DataType type, auto arrange) {
        auto n = std::make_unique<Node>();
        n->node.initDefaultMeasurement();
        n->node.id = static_cast<uint32_t>(nodes.size() + 1);
        k6200::MeasParams& p = n->node.content.measurement()->params;
        p = k6200::MeasParams(type);
        p.setChannel1(&channel);
        arrange(p);
        n->buffer = k6200::CreateDataBuffer(&n->node);
        nodes.push_back(std::move(n));
    };
    add(k6200::DataTypeWideband, [](k6200::MeasParams&) {});
    add(k6200::DataTypeSpec, [](k6200::MeasParams& p) {
        const uint32_t lines = 400;
        p.setLineCount(&lines);
    });
    add(k6200::DataTypeSpec, [](k6200::MeasParams& p) {
        const uint32_t lines = 3200;
        p.setLineCount(&lines);
    });
    add(k6200::DataTypeTime, [](k6200::MeasParams&) {});
    add(k6200::DataTypeOctaveSpectrum, [&](k6200::MeasParams& p) {
        p.params<k6200::OctaveParams>()->resolution = 1;
        p.setUnit(&velocity);
    });
}

void BM_EngineRun(benchmark::State& state)
{
    const auto units = static_cast<int32_t>(state.range(0));
    const auto blocks = static_cast<uint64_t>(state.range(1));
    GlobalSettings::live().remeasuring = false;
    k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    instrument.createUnits(1, units);
    instrument.useHardwareUnits();
    k6200::SensorAC velocity;
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    for (int32_t channel = 0; channel < 4 * units; ++channel) {
        instrument.setAcSensor(channel, velocity);
    }
    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    std::vector<std::shared_ptr<testing_support::EmulatedUnit>> emulated;
    for (int32_t u = 0; u < units; ++u) {
        const std::string serial = "EMU000" + std::to_string(u + 1);
        emulated.push_back(driver.add(serial));
        table.set(u, serial);
    }
    const char* source = std::getenv("ORV_SOURCE_DIR");
    double signalSeconds = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        MeasEngine engine(nullptr, driver, table);
        engine.filterEnvironment().coefficientFolder
            = std::filesystem::path(source != nullptr ? source : ".") / "resources" / "Orvcoef";
        engine.open();
        engine.setUnitsStopMode(2);
        std::vector<std::unique_ptr<Node>> nodes;
        for (int32_t channel = 0; channel < 4 * units; ++channel) {
            addTypicalSet(nodes, static_cast<uint8_t>(channel));
        }
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        for (auto& n : nodes) {
            int32_t status = 0;
            if (!engine.addBuffer(n->buffer.get(), status, errors, warnings)) {
                state.SkipWithError("buffer refused");
                return;
            }
        }
        if (!engine.prepare(errors) || !engine.start()) {
            state.SkipWithError("run not started");
            return;
        }
        // Timed from the first blocks on, so that connecting and setting up stay out.
        const auto sent = [&](size_t u) { return emulated[u]->streamBytesSent() / emulated[u]->blockSize(); };
        const auto waitForAll = [&](uint64_t count) {
            for (size_t u = 0; u < emulated.size(); ++u) {
                while (engine.isRunning() && sent(u) < count) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        };
        waitForAll(4);
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = cpuSeconds();
        waitForAll(4 + blocks);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        cpu += cpuSeconds() - cpu0;
        engine.stopDevices(false);
        engine.stopAndFreeAll();
        state.SetIterationTime(wall);
        signalSeconds += double(blocks) / blocksPerSecond;
    }
    state.counters["xRealTime"] = benchmark::Counter(signalSeconds, benchmark::Counter::kIsRate);
    state.counters["xRealTimePerCore"] = cpu > 0.0 ? signalSeconds / cpu : 0.0;
}

BENCHMARK(BM_EngineRun)->Args({ 1, 240 })->Args({ 4, 240 })->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
