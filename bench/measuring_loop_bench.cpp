// Blocks per second through the measuring loop: an emulated USB unit streams four channels at
// 196608 Hz as fast as the host reads, and the loop checks, decodes and hands every block to a
// device that only counts them. The "xRealTime" counter tells how many times faster than the
// unit's own pace (24 blocks per second) one loop keeps up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/settings/GlobalSettings.h"
#include "device/OrvDevice.h"
#include "device/usb/UsbUnitTable.h"
#include "testing/EmulatedUnit.h"

namespace {

constexpr int32_t Rate = 196608;
constexpr double BlocksPerSecond = Rate / 8192.0;

// Counts data blocks and times them from the first one on, so connecting, setting up and
// stopping the unit stay out of the measurement.
class CountingDevice : public OrvDevice {
public:
    CountingDevice(const RunInputs& inputs, FtdiDriver& driver, const UsbUnitTable& units, size_t blocks)
        : OrvDevice(driver, units)
        , wanted_(blocks)
    {
        setRunInputs(inputs);
    }
    ~CountingDevice() override { StopMeasLoop(); }

    void prepare()
    {
        for (int c = 0; c < 4; ++c) {
            signalSettings_.setAcChannel(c, true);
        }
        signalSettings_.setSampleRate(Rate);
        source()->setSignalSettings(signalSettings_);
    }

    // Seconds from the first to the last block counted.
    double waitForBlocks()
    {
        std::unique_lock guard(lock_);
        done_.wait(guard, [&] { return finished_; });
        return std::chrono::duration<double>(end_ - start_).count();
    }

protected:
    void onBlock() override
    {
        ++count_;
        if (count_ == 1) {
            start_ = std::chrono::steady_clock::now();
        }
        if (count_ == wanted_ + 1) {
            end_ = std::chrono::steady_clock::now();
            terminate(false);
            std::lock_guard guard(lock_);
            finished_ = true;
            done_.notify_all();
        }
    }

private:
    const size_t wanted_;
    size_t count_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point end_;
    std::mutex lock_;
    std::condition_variable done_;
    bool finished_ = false;
};

void BM_MeasuringLoop(benchmark::State& state)
{
    const auto blocks = static_cast<size_t>(state.range(0));
    GlobalSettings settings;
    settings.remeasuring = false;
    settings.fastMultipleChannels = true;
    testing_support::EmulatedUnitDriver driver;
    driver.add("EMU0001")->setRealTimePace(false);
    UsbUnitTable table;
    table.set(0, "EMU0001");
    k6200::MeasuringUnit unit;
    double totalBlocks = 0;
    for (auto _ : state) {
        CountingDevice device({ nullptr, settings }, driver, table, blocks);
        if (!device.attachUnit(&unit)) {
            state.SkipWithError("no source");
            return;
        }
        device.prepare();
        device.StartMeasLoop();
        state.SetIterationTime(device.waitForBlocks());
        device.StopMeasLoop();
        totalBlocks += static_cast<double>(blocks);
    }
    state.counters["blocks/s"] = benchmark::Counter(totalBlocks, benchmark::Counter::kIsRate);
    state.counters["xRealTime"] = benchmark::Counter(totalBlocks / BlocksPerSecond, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MeasuringLoop)->Arg(240)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
