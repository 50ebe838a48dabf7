// Sets of processors on a 65536 Hz unit, driven block by block as the measuring module drives
// them, each beside the filter bank alone for the same requests:
// - typical: one channel with an overall value, 400-line and 3200-line spectra, a time waveform
//   and a 1/3-octave spectrum;
// - order analysis: one channel and a 25 Hz tacho with the orders 0.5 to 10 and the 1x vector at
//   16 revolutions;
// - frequency response: two channels with an 800-line H1 response of 4 averages and a 1600-line
//   cepstrum.
// The "xRealTime" counter tells how many times faster than real time one core keeps up with the
// unit.

#include "bench/CoefficientFolder.h"
#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/TreeNode.h"
#include "signal/filter/FilterBank.h"
#include "core/util/OrdersParam.h"
#include "signal/processor/DataProcessorAps.h"
#include "signal/processor/DataProcessorCeps.h"
#include "signal/processor/DataProcessorFresp.h"
#include "signal/processor/DataProcessorOctave.h"
#include "signal/processor/DataProcessorOrda.h"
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

// The numeric values travel through the benchmark argument: sets() passes them as integers and the
// benchmark functions cast them back, so Typical is set 0, OrderAnalysis set 1 and
// FrequencyResponse set 2.
enum class ProcessorSet { Typical, OrderAnalysis, FrequencyResponse };

// 2621 samples per revolution: a 25 Hz shaft.
constexpr int64_t revolution = 2621;

// A sine with a second tone and a little broadband content.
double excitation(int64_t n)
{
    // Time comes from the absolute sample number rather than the index in the block, so the tones
    // run on without a jump at block borders.
    const double t = static_cast<double>(n) / rawRate;
    return 3.0 * std::sin(2.0 * std::numbers::pi * 160.0 * t) + std::sin(2.0 * std::numbers::pi * 1234.5 * t)
        + 0.1 * std::sin(0.37 * static_cast<double>(n));
}

// Holds the input arrays, the filter bank and the started processors of one set. Call nextSignal()
// before each filterOnly() or processAll(). New blocks are written in place, so the arrays must
// keep their size after the constructor: block_ holds raw pointers into them.
class TypicalSetup {
public:
    explicit TypicalSetup(ProcessorSet set = ProcessorSet::Typical)
    {
        // The instrument state is one shared instance, so each set-up configures it anew. This
        // comes before any processor is added, and processAll() later reads the status of unit 0
        // from it.
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        k6200::SensorAC velocity;
        velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        state.setAcSensor(0, velocity);
        state.setAcSensor(1, velocity);

        // The arrays get their final size before data() is taken below; a later resize could leave
        // block_ with dangling pointers.
        samples_.resize(blockLength);
        second_.resize(blockLength);
        trigger_.assign(blockLength, 0);
        pulses_.assign(blockLength, 0);
        // The constant speed agrees with the pulse spacing: 65536 / 2621 is about 25.0 revolutions
        // per second.
        speed_.assign(blockLength, 25.0);
        block_.N = blockLength;
        block_.samples[0] = samples_.data();
        block_.samples[1] = second_.data();
        block_.trigger = trigger_.data();
        block_.pulses = pulses_.data();
        block_.speed = speed_.data();
        block_.dc = dc_;
        FilterEnvironment environment;
        environment.coefficientFolder = bench::coefficientFolder();
        bank.init(block_, rawRate, {}, 0, 0, environment);

        switch (set) {
        case ProcessorSet::Typical:
            addTypical();
            break;
        case ProcessorSet::OrderAnalysis:
            addOrderAnalysis();
            break;
        case ProcessorSet::FrequencyResponse:
            addFrequencyResponse();
            break;
        }
    }

    // False once any processor of the set failed to get a buffer, initialise or start. Failed ones
    // stay in the list, so check this before running a block.
    bool ready() const { return ready_; }

    // The next block of the excitation, its response and the tacho.
    void nextSignal()
    {
        for (uint32_t i = 0; i < blockLength; ++i) {
            // In the very first block n - 1 is -1 for the response, which excitation() accepts, so
            // the delay needs no special case.
            const int64_t n = position_ + i;
            samples_[i] = excitation(n);
            // The response: the excitation halved and one sample late.
            second_[i] = 0.5 * excitation(n - 1);
            // Counting on the absolute number keeps the spacing across blocks: the first block has
            // pulses at 0, 2621, 5242 and 7863, the second starts with 10484, its index 2292.
            pulses_[i] = n % revolution == 0 ? 1 : 0;
        }
        position_ += blockLength;
    }

    // Walks the block with the same bank calls as processAll(), so the difference between the two
    // timings is the work of the processors.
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
        // A FILETIME tick is 100 ns and a sample lasts about 152.6 of them, rounded to 153.
        // nextSignal() has already moved position_ on, so this is the end of the block: 8192 * 153
        // = 1253376 ticks for the first.
        const FILETIME time = fileTimeFromTicks(position_ * 153);
        for (DataProcessor* processor : processors_) {
            // Only a processor that reports itself done takes a new block status, while the
            // channel flags are merged into every one.
            if (processor->isDone()) {
                processor->SetBlockStatus(time, bank.blockSpeed(), dc_, status);
            }
            processor->mergeChannelFlags(status);
        }
        // The processors run before the first nextSample(), because processBlock() already leaves
        // the bank at a first position; a plain while loop would skip it.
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
    void addTypical()
    {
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

    void addOrderAnalysis()
    {
        const k6200::Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        // Capturing by reference is fine because add() calls the function before it returns.
        add(k6200::DataTypeOrda, std::make_unique<DataProcessorOrda>(), [&](k6200::MeasParams& p) {
            const OrdersParam orders { 1, 10 };
            p.setOrders(&orders);
            p.setUnit(&velocity);
        });
        add(k6200::DataTypeAps, std::make_unique<DataProcessorAps>(), [&](k6200::MeasParams& p) {
            const uint8_t sixteenRevolutions = 2;
            p.setRateCode(&sixteenRevolutions);
            p.setUnit(&velocity);
        });
    }

    void addFrequencyResponse()
    {
        // Neither request changes its parameters, so line counts and averages are the defaults of
        // MeasParams for the type; changing those changes this workload.
        add(k6200::DataTypeFresp, std::make_unique<DataProcessorFresp>(), [](k6200::MeasParams&) {});
        add(k6200::DataTypeCepstrum, std::make_unique<DataProcessorCeps>(), [](k6200::MeasParams&) {});
    }

    // Builds the node, its parameters, the buffer and the started processor in that order, each
    // step using the one before.
    template <typename Arrange>
    void add(k6200::DataType type, std::unique_ptr<DataProcessor> processor, Arrange arrange)
    {
        auto node = std::make_unique<k6200::TreeNode>();
        node->initDefaultMeasurement();
        node->id = static_cast<uint32_t>(nodes_.size() + 1);
        k6200::MeasParams& params = node->content.measurement()->params;
        // Replaces the whole parameter set, so it must precede arrange(), whose settings would
        // otherwise be lost.
        params = k6200::MeasParams(type);
        arrange(params);
        auto buffer = k6200::CreateDataBuffer(node.get());
        int32_t status = 0;
        std::vector<std::wstring> errors;
        std::vector<std::wstring> warnings;
        // The chain stops at the first failure, and once ready_ is false later processors are
        // neither initialised nor started.
        ready_ = ready_ && buffer && processor->Init(buffer.get(), RunInputs::current(), status, errors, warnings)
            && processor->Start(&bank, 0);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        processors_.push_back(processor.get());
        owned_.push_back(std::move(processor));
        buffers_.push_back(std::move(buffer));
        nodes_.push_back(std::move(node));
    }

    std::vector<double> samples_;
    std::vector<double> second_;
    std::vector<uint8_t> trigger_;
    std::vector<uint8_t> pulses_;
    std::vector<double> speed_;
    double dc_[4] = {};
    DecodedBlock block_;
    int64_t position_ = 0;
    bool ready_ = true;
    // Members are destroyed in reverse order: processors go before their buffers, buffers before
    // their nodes, and the bank, declared first, goes last.
    std::vector<std::unique_ptr<k6200::TreeNode>> nodes_;
    std::vector<std::unique_ptr<k6200::DataBuffer>> buffers_;
    std::vector<std::unique_ptr<DataProcessor>> owned_;
    std::vector<DataProcessor*> processors_;
};

void countRealTime(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockLength);
    // One iteration is 8192 / 65536 = 0.125 s of signal, so 1000 iterations in 0.5 s of measured
    // time give 250.
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rawRate, benchmark::Counter::kIsRate);
}

// The filters, octave bank and sample walk that the set's requests need, without processors.
void filterBankOnly(benchmark::State& state)
{
    TypicalSetup setup(static_cast<ProcessorSet>(state.range(0)));
    if (!setup.ready()) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        // Making the signal costs six sines per sample, 49152 per block, which would distort the
        // timing.
        state.PauseTiming();
        setup.nextSignal();
        state.ResumeTiming();
        setup.filterOnly();
        benchmark::ClobberMemory();
    }
    countRealTime(state);
}

void processors(benchmark::State& state)
{
    TypicalSetup setup(static_cast<ProcessorSet>(state.range(0)));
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

// Registers one run per set, so both benchmarks get the same arguments and their results can be
// compared pair by pair.
void sets(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("set");
    for (ProcessorSet set : { ProcessorSet::Typical, ProcessorSet::OrderAnalysis, ProcessorSet::FrequencyResponse }) {
        benchmark->Arg(static_cast<int64_t>(set));
    }
}

} // namespace

BENCHMARK(filterBankOnly)->Apply(sets)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(processors)->Apply(sets)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
