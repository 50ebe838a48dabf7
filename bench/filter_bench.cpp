// The filter work of one channel at 65536 Hz, beside straightforward direct-form references run
// in the same process. The "xRealTime" counter tells how many channels of real-time signal one
// core keeps up with.

#include "signal/filter/AntiAliasFir.h"
#include "signal/filter/FilterBank.h"
#include "signal/octave/OctaveBandTables.h"
#include "signal/octave/OctaveBank.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr uint32_t blockLength = 16384;
constexpr double rawRate = 65536.0;

std::vector<double> testSignal()
{
    std::vector<double> x(blockLength);
    for (uint32_t i = 0; i < blockLength; ++i) {
        x[i] = std::sin(2.0 * std::numbers::pi * 1234.5 * i / rawRate) + 0.25 * std::sin(0.37 * i);
    }
    return x;
}

void countRealTime(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * blockLength);
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * blockLength / rawRate, benchmark::Counter::kIsRate);
}

// All 87 taps for every input sample, then every second output kept.
class ReferenceDecimator {
public:
    explicit ReferenceDecimator(uint32_t length)
        : line_(86 + length, 0.0)
        , full_(length)
    {
    }

    uint32_t process(const double* in, double* out, uint32_t n)
    {
        const auto& h = AntiAliasFir::taps();
        std::copy(in, in + n, line_.begin() + 86);
        for (uint32_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int k = 0; k < AntiAliasFir::tapCount; ++k) {
                sum += h[k] * line_[i + 86 - k];
            }
            full_[i] = sum;
        }
        std::copy(line_.begin() + n, line_.begin() + n + 86, line_.begin());
        for (uint32_t j = 0; j < n / 2; ++j) {
            out[j] = full_[2 * j];
        }
        return n / 2;
    }

private:
    std::vector<double> line_;
    std::vector<double> full_;
};

// Direct form I, one section at a time over the block.
class ReferenceBandFilter {
public:
    explicit ReferenceBandFilter(const double* taps)
        : taps_(taps)
    {
    }

    double meanSquare(const double* in, double* work, uint32_t n)
    {
        std::copy(in, in + n, work);
        for (int s = 0; s < 5; ++s) {
            const double* t = taps_ + 6 * s;
            double* m = memory_ + 4 * s;
            for (uint32_t i = 0; i < n; ++i) {
                const double x = work[i];
                const double y = (t[0] * x + t[1] * m[0] + t[2] * m[1] - t[4] * m[2] - t[5] * m[3]) / t[3];
                m[1] = m[0];
                m[0] = x;
                m[3] = m[2];
                m[2] = y;
                work[i] = y;
            }
        }
        double sum = 0.0;
        for (uint32_t i = 0; i < n; ++i) {
            sum += work[i] * work[i];
        }
        return sum / n;
    }

private:
    const double* taps_;
    double memory_[20] = {};
};

void decimationChain(benchmark::State& state)
{
    auto signal = testSignal();
    DecodedBlock block;
    block.N = blockLength;
    block.samples[0] = signal.data();
    FilterBank bank;
    bank.init(block, 65536, {}, 0, 0, {});
    FilterSpec spec;
    spec.rate = 32;
    spec.lowPass = 0.0f;
    ChainBinding* binding = nullptr;
    if (!bank.request(spec, nullptr, binding)) {
        state.SkipWithError("no chain");
        return;
    }
    for (auto _ : state) {
        bank.processBlock();
        benchmark::DoNotOptimize(binding->firstOutput[0]);
    }
    countRealTime(state);
}

void decimationChainReference(benchmark::State& state)
{
    const auto signal = testSignal();
    std::vector<ReferenceDecimator> stages;
    for (uint32_t length = blockLength; length > 8; length /= 2) {
        stages.emplace_back(length);
    }
    std::vector<double> a(blockLength);
    std::vector<double> b(blockLength);
    for (auto _ : state) {
        const double* in = signal.data();
        uint32_t length = blockLength;
        for (auto& stage : stages) {
            length = stage.process(in, a.data(), length);
            std::swap(a, b);
            in = b.data();
        }
        benchmark::DoNotOptimize(b[0]);
    }
    countRealTime(state);
}

void thirdOctaveBank(benchmark::State& state)
{
    const auto signal = testSignal();
    OctaveBank bank;
    if (!bank.init(signal.data(), blockLength, { 10, 3, 65536 })) {
        state.SkipWithError("no bank");
        return;
    }
    std::vector<double> levels(33);
    for (auto _ : state) {
        bank.feed();
        bank.copyResults(levels.data(), 33);
        benchmark::DoNotOptimize(levels[0]);
    }
    countRealTime(state);
}

void thirdOctaveBankReference(benchmark::State& state)
{
    const auto signal = testSignal();
    const auto tables = OctaveBandTables::forBands(3);
    std::vector<ReferenceDecimator> octaves;
    std::vector<ReferenceBandFilter> bands;
    for (int octave = 0; octave <= 10; ++octave) {
        if (octave > 0) {
            octaves.emplace_back(blockLength >> (octave - 1));
        }
        for (const auto& record : tables) {
            bands.emplace_back(record.data() + 1);
        }
    }
    std::vector<double> a(blockLength);
    std::vector<double> b(blockLength);
    std::vector<double> work(blockLength);
    std::vector<double> levels(33);
    for (auto _ : state) {
        const double* in = signal.data();
        uint32_t length = blockLength;
        int band = 32;
        for (int octave = 0; octave <= 10; ++octave) {
            if (octave > 0) {
                length = octaves[octave - 1].process(in, a.data(), length);
                std::swap(a, b);
                in = b.data();
            }
            for (int position = 2; position >= 0; --position, --band) {
                levels[band] = std::sqrt(bands[band].meanSquare(in, work.data(), length));
            }
        }
        benchmark::DoNotOptimize(levels[0]);
    }
    countRealTime(state);
}

// What an analyser run asks of one channel: an overall value, an acceleration and a velocity
// spectrum, an envelope spectrum, a slow waveform, the full halving chain and a third-octave bank.
void wholeChannel(benchmark::State& state)
{
    auto signal = testSignal();
    DecodedBlock block;
    block.N = blockLength;
    block.samples[0] = signal.data();
    FilterEnvironment environment;
    const char* source = std::getenv("ORV_SOURCE_DIR");
    environment.coefficientFolder = std::filesystem::path(source != nullptr ? source : ".") / "resources" / "Orvcoef";
    FilterBank bank;
    bank.init(block, 65536, {}, 0, 0, environment);
    const auto spec = [](int32_t rate, float highPass, float lowPass, int32_t integration) {
        FilterSpec s;
        s.rate = rate;
        s.highPass = highPass;
        s.lowPass = lowPass;
        s.integration = integration;
        return s;
    };
    std::vector<FilterSpec> specs = {
        spec(65536, 10.0f, 1000.0f, 1),
        spec(65536, 2.0f, 25600.0f, 0),
        spec(4096, 10.0f, 1000.0f, 1),
        spec(32, 0.0f, 0.0f, 0),
        spec(2048, 1.0f, 800.0f, 0),
    };
    FilterSpec envelope = spec(65536, 500.0f, 10000.0f, 0);
    envelope.envelope = 1;
    envelope.envelopeRate = 1024;
    envelope.envelopeHighPass = 1.0f;
    envelope.envelopeLowPass = 400.0f;
    specs.push_back(envelope);
    ChainBinding* binding = nullptr;
    for (auto& s : specs) {
        if (!bank.request(s, nullptr, binding)) {
            state.SkipWithError("request failed");
            return;
        }
    }
    OctaveBank* octaves = nullptr;
    FilterSpec raw = spec(65536, 0.0f, 0.0f, 0);
    if (!bank.requestOctaves(raw, { 10, 3, 65536 }, binding, octaves)) {
        state.SkipWithError("no octave bank");
        return;
    }
    for (auto _ : state) {
        bank.processBlock();
        while (bank.nextSample()) { }
        benchmark::DoNotOptimize(binding->firstOutput[0]);
    }
    countRealTime(state);
}

} // namespace

BENCHMARK(decimationChain);
BENCHMARK(decimationChainReference);
BENCHMARK(thirdOctaveBank);
BENCHMARK(thirdOctaveBankReference);
BENCHMARK(wholeChannel);

BENCHMARK_MAIN();
