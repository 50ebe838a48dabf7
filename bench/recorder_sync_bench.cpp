// The recorder's write path while the recording goes to the disc from the recorder's writer,
// which syncs it at intervals, beside the same path with no syncing at all: blocks of the emulated
// unit's highest rate (196608 samples a second) and all its channels (four AC, four DC, the tacho),
// one every block's duration as the unit delivers them, through the record processor into a
// record in the system's temporary folder. The time taken is what the measuring thread spends on
// each block (packing it and handing it and its preview record over, waiting for the disc
// included, waiting for a processor taken out), summed over seconds of signal in which the writer
// syncs "data" and "preview" twice: the syncs must not slow the thread that takes the unit's
// blocks. The syncs are the kernel's, or slow ones that take 2 s and hold every write meanwhile,
// as a file system under FUSE does (exFAT or NTFS on a stick); the reference skips them.

#include "bench/Comparison.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/stream/QueuedWriter.h"
#include "core/util/FrequencyRange.h"
#include "frame/DecodedBlock.h"
#include "signal/processor/RecordProcessor.h"
#include "testing/HeldSync.h"

namespace {

using testing_support::HeldSync;

enum class Syncs { Kernel, SlowFlush, Skipped };

// How long a slow sync lasts, holding the file's writes.
constexpr std::chrono::seconds kSlowFlush { 2 };

namespace fs = std::filesystem;

// Signal per run: two of the recorder's syncs fall into it.
constexpr auto kRecorded = 3 * k6200::streamSyncInterval;

// The unit's format at its highest rate with every input on.
k6200::RecordFormat unitFormat()
{
    k6200::RecordFormat format;
    format.settings.samplingRate = k6200::ultrasonicRate;
    format.settings.acEnable = { 1, 1, 1, 1 };
    format.settings.dcEnable = { 1, 1, 1, 1 };
    format.settings.tachoEnable = 1;
    return format;
}

// One decoded block of the unit: a tone on each input, a tacho pulse now and then.
struct UnitBlock {
    UnitBlock()
    {
        const auto n = static_cast<size_t>(view.N);
        for (size_t c = 0; c < samples.size(); ++c) {
            samples[c].resize(n);
            for (size_t i = 0; i < n; ++i) {
                samples[c][i] = 0.5 * static_cast<double>(c + 1) * std::sin(0.01 * static_cast<double>(i));
            }
            view.samples[c] = samples[c].data();
        }
        pulses.assign(n, 0);
        for (size_t i = 0; i < n; i += 4000) {
            pulses[i] = 1;
        }
        speed.assign(n, 25.0);
        view.pulses = pulses.data();
        view.speed = speed.data();
        view.overload = overload.data();
        view.sensorError = sensorError.data();
        view.dc = dc.data();
        view.dcOverload = dcOverload.data();
    }

    std::array<std::vector<double>, 4> samples;
    std::vector<uint8_t> pulses;
    std::vector<double> speed;
    std::array<uint8_t, 4> overload {};
    std::array<uint8_t, 4> sensorError {};
    std::array<double, 4> dc { 1.0, 2.0, 3.0, 4.0 };
    std::array<uint8_t, 4> dcOverload {};
    std::array<uint8_t, 16> head { 0x55, 0xAA, 0x5A };
    DecodedBlock view { static_cast<int32_t>(8 * unitFormat().framesPerBlock) };
};

struct Fixture {
    Fixture()
    {
        root = fs::temp_directory_path() / ("orv_recorder_sync_bench_" + std::to_string(::getpid()));
        fs::create_directories(root);
        k6200::createRecord(root.wstring(), L"rec");
    }
    ~Fixture() { fs::remove_all(root); }

    fs::path root;
    UnitBlock block;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// How long this thread has waited for a processor so far (the scheduler's run delay): other load
// on the machine, which is taken out of the blocks' times. Waiting for the disc is not in it.
std::chrono::nanoseconds runDelay()
{
    std::ifstream schedstat("/proc/thread-self/schedstat");
    long long onProcessor = 0;
    long long waited = 0;
    schedstat >> onProcessor >> waited;
    return std::chrono::nanoseconds(waited);
}

// Records the signal once an iteration into the same record, which each start empties again, at
// the unit's pace; the time is what the blocks took on this thread.
void record(benchmark::State& state, Syncs syncs)
{
    Fixture& f = fixture();
    const k6200::RecordFormat format = unitFormat();
    const auto blockDuration = std::chrono::nanoseconds(format.getBlockDuration() * 100);
    const auto blocks = static_cast<int>(kRecorded / blockDuration);
    for (auto _ : state) {
        std::optional<HeldSync> disc;
        if (syncs == Syncs::SlowFlush) {
            disc.emplace(HeldSync::Kind::Timed, kSlowFlush);
        } else if (syncs == Syncs::Skipped) {
            disc.emplace(HeldSync::Kind::Skipped);
        }
        k6200::ProjectRecorder recorder;
        k6200::RecordBufferSet buffers;
        k6200::RecordProcessor processor;
        recorder.open(f.root.wstring(), L"rec");
        k6200::RecordSettings settings = format.settings;
        recorder.setRecordParams(&settings);
        if (!processor.attach(&recorder, &buffers, nullptr)
            || !processor.start(format, f.block.view, f.block.head.data())) {
            state.SkipWithError("the recording did not start");
            break;
        }
        std::chrono::duration<double> busy {};
        std::chrono::duration<double> slowest {};
        auto due = std::chrono::steady_clock::now();
        bool written = true;
        for (int b = 0; b < blocks && written; ++b) {
            std::this_thread::sleep_until(due);
            due += blockDuration;
            const auto waitedBefore = runDelay();
            const auto begin = std::chrono::steady_clock::now();
            written = processor.processBlock();
            const auto end = std::chrono::steady_clock::now();
            const std::chrono::duration<double> took
                = std::max(end - begin - (runDelay() - waitedBefore), std::chrono::nanoseconds(0));
            busy += took;
            slowest = std::max(slowest, took);
        }
        const auto stopping = std::chrono::steady_clock::now();
        const bool finished = written && processor.finish();
        const std::chrono::duration<double> stop = std::chrono::steady_clock::now() - stopping;
        if (!finished) {
            state.SkipWithError("the recording was not written");
            break;
        }
        state.SetIterationTime(busy.count());
        // A block that waited for a sync would stand out here.
        state.counters["slowest_block_ms"] = slowest.count() * 1e3;
        // From the last block to the tail: the queue drained, the last sync, the tail.
        state.counters["stop_s"] = stop.count();
        if (disc) {
            // Those of "data" and "preview" while recording and at the end.
            state.counters["syncs"] = disc->begun();
        }
    }
}

void RecordingSynced(benchmark::State& state)
{
    record(state, Syncs::Kernel);
}

void RecordingSlowFlush(benchmark::State& state)
{
    record(state, Syncs::SlowFlush);
}

void RecordingUnsynced(benchmark::State& state)
{
    record(state, Syncs::Skipped);
}

void paced(benchmark::internal::Benchmark* b)
{
    bench::repeated(b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1), 10);
}

} // namespace

BENCHMARK(RecordingSynced)->Apply(paced);
BENCHMARK(RecordingSlowFlush)->Apply(paced);
BENCHMARK(RecordingUnsynced)->Apply(paced);

int main(int argc, char** argv)
{
    return bench::runComparisons(argc, argv,
        "the measuring thread's time for the recorder's blocks (196608 samples a second, 4 AC, 4 DC and the tacho, "
        "at the unit's pace, less its waits for a processor) while the recorder's writer syncs the record every "
            + std::to_string(k6200::streamSyncInterval.count())
            + " s, with the kernel's syncs or with syncs of "
            + std::to_string(kSlowFlush.count())
            + " s that hold the writes, vs the same with no syncing at all (bench/recorder_sync_bench.cpp)",
        "both baseline x86-64",
        {
            { "recording synced / unsynced", "RecordingSynced", "RecordingUnsynced", 1.05, true },
            { "recording with 2 s flushes holding the writes / unsynced", "RecordingSlowFlush", "RecordingUnsynced",
                1.05, true },
        });
}
