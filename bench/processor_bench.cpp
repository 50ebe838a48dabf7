// The processors of a typical set-up on one 65536 Hz channel (overall value, 400-line and
// 3200-line spectra, time waveform, 1/3-octave spectrum), driven block by block as the measuring
// module drives them, beside the filter bank alone for the same requests. The "xRealTime"
// counter tells how many times faster than real time one core keeps up with the channel.

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/TreeNode.h"
#include "signal/filter/FilterBank.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorSpec.h"
#include "signal/processor/DataProcessorTime.h"
#include "signal/processor/DataProcessorWideband.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t rawRate = 65536;
constexpr uint32_t blockLength = 8192; // 1024 frames of 8 samples, as the units deliver them

class TypicalSetup {
public:
    TypicalSetup()
    {
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        k6200::SensorAC velocity;
        velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        state.setAcSensor(0, velocity);

        samples_.resize(blockLength);
        trigger_.assign(blockLength, 0);
        pulses_.assign(blockLength, 0);
        speed_.assign(blockLength, 25.0);
        block_.N = blockLength;
        block_.samples[0] = samples_.data();
        block_.trigger = trigger_.data();
        block_.pulses = pulses_.data();
        block_.speed = speed_.data();
        block_.dc = dc_;
        FilterEnvironment environment;
        const char* source = std::getenv("ORV_SOURCE_DIR");
        environment.coefficientFolder = std::filesystem::path(source != nullptr ? source : ".") / "resources" / "Orvcoef";
        bank.init(block_, rawRate, {}, 0, 0, environment);

        add(k6200::DataTypeWideband, std::make_unique<DataProcessorWideband>(), [](k6200::MeasParams&) {});
        add(k6200::DataTypeSpec, std::make_unique<DataProcessorSpec>(), [](k6200::MeasParams& p) {
            const uint32_t lines = 400;
            p.setLineCount(&lines);
        });
        add(k6200::DataTypeSpec, std::make_unique<DataProcessorSpec>(), [](k6200::MeasParams& p) {
            const uint32_t lines = 3200;
            p.setLineCount(&lines);
        });
        add(k6200::DataTypeTime, std::make_unique<DataProcessorTime>(), [](k6200::MeasParams&) {});
        add(k6200::DataTypeOctaveSpectrum, std::make_unique<DataProcessorOctave>(), [](k6200::MeasParams& p) {
            p.params<k6200::OctaveParams>()->resolution = 1;
            const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
            p.setUnit(&velocity);
        });
    }

    bool ready() const { return ready_; }

    // A sine with a second tone and a little broadband content, continued from block to block.
    void nextSignal()
    {
        for (uint32_t i = 0; i < blockLength; ++i) {
            const double t = static_cast<double>(position_ + i) / rawRate;
            samples_[i] = 3.0 * std::sin(2.0 * std::numbers::pi * 160.0 * t) + std::sin(2.0 * std::numbers::pi * 1234.5 * t)
                + 0.1 * std::sin(0.37 * static_cast<double>(position_ + i));
        }
        position_ += blockLength;
    }

    void filterOnly()
    {
        bank.processBlock();
        while (bank.nextSample()) {
        }
    }

    void processAll()
    {
        bank.processBlock();
        k6200::ModuleStatus& status = k6200::InstrumentState::instance().unit(0)->status;
        const FILETIME time = fileTimeFromTicks(position_ * 153);
        for (DataProcessor* processor : processors_) {
            if (processor->isDone()) {
                processor->SetBlockStatus(time, bank.blockSpeed(), dc_, status);
            }
            processor->mergeChannelFlags(status);
        }
        do {
            for (DataProcessor* processor : processors_) {
                processor->processBlock();
            }
        } while (bank.nextSample());
        for (DataProcessor* processor : processors_) {
            processor->updateProgress();
        }
    }

    FilterBank bank;

private:
    template <typename Arrange>
    void add(k6200::DataType type, std::unique_ptr<DataProcessor> processor, Arrange arrange)
    {
        auto node = std::make_unique<k6200::TreeNode>();
        node->initDefaultMeasurement();
        node->id = static_cast<uint32_t>(nodes_.size() + 1);
        k6200::MeasParams& params = node->content.measurement()->params;
        params = k6200::MeasParams(type);
        arrange(params);
        auto buffer = k6200::CreateDataBuffer(node.get());
        int32_t status = 0;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        ready_ = ready_ && buffer && processor->Init(buffer.get(), status, errors, warnings)
            && processor->Start(&bank, 0);
        processors_.push_back(processor.get());
        owned_.push_back(std::move(processor));
        buffers_.push_back(std::move(buffer));
        nodes_.push_back(std::move(node));
    }

    std::vector<double> samples_;
    std::vector<uint8_t> trigger_;
    std::vector<uint8_t> pulses_;
    std::vector<double> speed_;
    double dc_[4] = {};
    DecodedBlock block_;
    int64_t position_ = 0;
    bool ready_ = true;
    std::vector<std::unique_ptr<k6200::TreeNode>> nodes_;
    std::vector<std::unique_ptr<k6200::DataBuffer>> buffers_;
    std::vector<std::unique_ptr<DataProcessor>> owned_;
    std::vector<DataProcessor*> processors_;
};

void countRealTime(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockLength);
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rawRate, benchmark::Counter::kIsRate);
}

// The filters, octave bank and sample walk that the set-up's requests need, without processors.
void filterBankOnly(benchmark::State& state)
{
    TypicalSetup setup;
    if (!setup.ready()) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        setup.nextSignal();
        state.ResumeTiming();
        setup.filterOnly();
        benchmark::ClobberMemory();
    }
    countRealTime(state);
}

void typicalProcessors(benchmark::State& state)
{
    TypicalSetup setup;
    if (!setup.ready()) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        setup.nextSignal();
        state.ResumeTiming();
        setup.processAll();
        benchmark::ClobberMemory();
    }
    countRealTime(state);
}

} // namespace

BENCHMARK(filterBankOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(typicalProcessors)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
