// The recorder's write path while the recording is synced to the disc at intervals, beside the same
// path with every sync answered at once: blocks of the emulated unit's highest rate (196608 samples
// a second) and all its channels (four AC, four DC, the tacho), one every block's duration as the
// unit delivers them, through the record processor into a record in the system's temporary folder.
// The time taken is what the measuring thread spends on each block (packing it and writing it and
// its preview record, waiting for the disc included, waiting for a processor taken out), summed
// over seconds of signal in which the recorder's own thread syncs "data" and "preview" twice: the
// syncs must not slow the thread that takes the unit's blocks. The reference is the same code: this
// file stands in for the C library's fdatasync, which the recorder's sync thread calls, and skips
// the system call while the reference runs.

#include "bench/Comparison.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/records/RecordFolder.h"
#include "core/stream/IntervalSync.h"
#include "core/util/FrequencyRange.h"
#include "frame/DecodedBlock.h"
#include "signal/processor/RecordProcessor.h"

namespace {

std::atomic<bool> syncsSkipped { false };
std::atomic<int> syncsMade { 0 };

} // namespace

extern "C" int fdatasync(int descriptor)
{
    if (syncsSkipped) {
        return 0;
    }
    ++syncsMade;
    return static_cast<int>(::syscall(SYS_fdatasync, descriptor));
}

namespace {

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
void record(benchmark::State& state, bool syncs)
{
    Fixture& f = fixture();
    const k6200::RecordFormat format = unitFormat();
    const auto blockDuration = std::chrono::nanoseconds(format.getBlockDuration() * 100);
    const auto blocks = static_cast<int>(kRecorded / blockDuration);
    for (auto _ : state) {
        syncsSkipped = !syncs;
        syncsMade = 0;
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
        if (!written || !processor.finish()) {
            state.SkipWithError("the recording was not written");
            break;
        }
        state.SetIterationTime(busy.count());
        // A block that waited for a sync would stand out here.
        state.counters["slowest_block_ms"] = slowest.count() * 1e3;
        // Those of "data" and "preview" while recording and at the end.
        state.counters["syncs"] = syncsMade.load();
    }
    syncsSkipped = false;
}

void RecordingSynced(benchmark::State& state)
{
    record(state, true);
}

void RecordingUnsynced(benchmark::State& state)
{
    record(state, false);
}

void paced(benchmark::internal::Benchmark* b)
{
    bench::repeated(b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1), 20);
}

} // namespace

BENCHMARK(RecordingSynced)->Apply(paced);
BENCHMARK(RecordingUnsynced)->Apply(paced);

int main(int argc, char** argv)
{
    return bench::runComparisons(argc, argv,
        "the measuring thread's time for the recorder's blocks (196608 samples a second, 4 AC, 4 DC and the tacho, "
        "at the unit's pace, less its waits for a processor) while the recorder's thread syncs the record every "
            + std::to_string(k6200::streamSyncInterval.count())
            + " s, vs the same with fdatasync skipped (bench/recorder_sync_bench.cpp)",
        "both baseline x86-64",
        {
            { "recording synced / unsynced", "RecordingSynced", "RecordingUnsynced", 1.05, true },
        });
}
