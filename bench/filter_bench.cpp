// The filter work of one channel at 65536 Hz beside references in the same process, written as a
// careful engineer would write them by hand: a polyphase decimator that computes only the kept
// outputs and pairs the symmetric taps, and a transposed direct-form II biquad cascade per band. The references' loops are built for the same instruction sets as the project's
// kernels and dispatched the same way. "filter_bench --export-octave-tables=FOLDER" writes the anti-alias taps and the
// third-octave band filters for bench/octave_reference.py, which runs the same bank with scipy.

#include "bench/CoefficientFolder.h"
#include "bench/Comparison.h"

#include "core/measure/OctaveBandTables.h"
#include "platform/TargetClones.h"
#include "signal/filter/AntiAliasFir.h"
#include "signal/filter/FilterBank.h"
#include "signal/octave/OctaveBank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t blockLength = 16384;
constexpr double rawRate = 65536.0;
constexpr int thirdOctaves = 3;
constexpr int octaveCount = 10; // halvings below the top octave: 11 octaves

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

// Outputs summed at a time, in registers.
constexpr int referenceGroup = 8;

// out[j] = sum over k of h[k] x[2j - k] for j < kept. With the line split into its even samples
// e[i] = x[2i] and its odd ones o[i] = x[2i + 1], the even taps read e[j - m] and the odd ones
// o[j - 1 - m], runs of consecutive samples, and the taps of each phase mirror each other, so a
// pair of samples shares one multiplication. Each group of outputs is summed over all taps before
// it is stored. even and odd have 43 values of history in front and a group's worth of slack behind.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") void referenceDecimate(const double* __restrict h,
    const double* __restrict even, const double* __restrict odd, double* __restrict out, uint32_t kept)
{
    for (uint32_t j = 0; j < kept; j += referenceGroup) {
        const double* e = even + j;
        const double* o = odd + j;
        double sums[referenceGroup];
        for (int q = 0; q < referenceGroup; ++q) {
            sums[q] = h[43] * o[q - 22];
        }
        for (int m = 0; m < 22; ++m) {
            for (int q = 0; q < referenceGroup; ++q) {
                sums[q] += h[2 * m] * (e[q - m] + e[q - 43 + m]);
            }
        }
        for (int m = 0; m < 21; ++m) {
            for (int q = 0; q < referenceGroup; ++q) {
                sums[q] += h[2 * m + 1] * (o[q - 1 - m] + o[q - 43 + m]);
            }
        }
        std::copy_n(sums, std::min<uint32_t>(referenceGroup, kept - j), out + j);
    }
}

// Halves the rate with the 87-tap anti-alias filter, computing only the kept outputs: output j is
// the sum over k of h[k] x[2j - k], the history of the previous block in front. The line is kept
// as its even and its odd samples; blocks have an even length.
class ReferenceDecimator {
public:
    explicit ReferenceDecimator(uint32_t length)
        : even_(history + length / 2 + referenceGroup, 0.0)
        , odd_(history + length / 2 + referenceGroup, 0.0)
    {
    }

    uint32_t process(const double* in, double* out, uint32_t n)
    {
        const uint32_t kept = n / 2;
        for (uint32_t i = 0; i < kept; ++i) {
            even_[history + i] = in[2 * i];
            odd_[history + i] = in[2 * i + 1];
        }
        referenceDecimate(AntiAliasFir::taps().data(), even_.data() + history, odd_.data() + history, out, kept);
        for (auto* phase : { &even_, &odd_ }) {
            std::copy(phase->begin() + kept, phase->begin() + kept + history, phase->begin());
        }
        return kept;
    }

private:
    static constexpr uint32_t history = AntiAliasFir::tapCount / 2;
    std::vector<double> even_;
    std::vector<double> odd_;
};

struct ReferenceSection {
    double b0, b1, b2, a1, a2;
};
constexpr int referenceSections = 5;

// The sections one sample after the other in transposed direct form II; the sum of the squares
// of the output.
ORV_TARGET_CLONES("arch=x86-64-v4", "arch=x86-64-v3", "default") double referenceCascade(
    const ReferenceSection* c, double* s1, double* s2, const double* in, uint32_t n)
{
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        double x = in[i];
        for (int s = 0; s < referenceSections; ++s) {
            const double y = c[s].b0 * x + s1[s];
            s1[s] = c[s].b1 * x - c[s].a1 * y + s2[s];
            s2[s] = c[s].b2 * x - c[s].a2 * y;
            x = y;
        }
        sum += x * x;
    }
    return sum;
}

// Five biquads in transposed direct form II, normalised by a0, one sample through all of them at a
// time; returns the mean square of the output.
class ReferenceBandFilter {
public:
    explicit ReferenceBandFilter(const double* taps)
    {
        for (int s = 0; s < sections; ++s) {
            const double* t = taps + 6 * s;
            sections_[s] = { t[0] / t[3], t[1] / t[3], t[2] / t[3], t[4] / t[3], t[5] / t[3] };
        }
    }

    double meanSquare(const double* in, uint32_t n) { return referenceCascade(sections_, s1_, s2_, in, n) / n; }

private:
    static constexpr int sections = referenceSections;
    ReferenceSection sections_[sections] {};
    double s1_[sections] {};
    double s2_[sections] {};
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
    if (!bank.init(signal.data(), blockLength, { octaveCount, thirdOctaves, 65536 })) {
        state.SkipWithError("no bank");
        return;
    }
    std::vector<double> levels(bank.bandCount());
    for (auto _ : state) {
        bank.feed();
        bank.copyResults(levels.data(), bank.bandCount());
        benchmark::DoNotOptimize(levels[0]);
    }
    countRealTime(state);
}

void thirdOctaveBankReference(benchmark::State& state)
{
    const auto signal = testSignal();
    const auto tables = OctaveBandTables::forBands(thirdOctaves);
    std::vector<ReferenceDecimator> octaves;
    std::vector<ReferenceBandFilter> bands;
    for (int octave = 0; octave <= octaveCount; ++octave) {
        if (octave > 0) {
            octaves.emplace_back(blockLength >> (octave - 1));
        }
        for (const auto& record : tables) {
            bands.emplace_back(record.data() + 1);
        }
    }
    std::vector<double> a(blockLength);
    std::vector<double> b(blockLength);
    std::vector<double> levels(bands.size());
    for (auto _ : state) {
        const double* in = signal.data();
        uint32_t length = blockLength;
        int band = static_cast<int>(bands.size()) - 1;
        for (int octave = 0; octave <= octaveCount; ++octave) {
            if (octave > 0) {
                length = octaves[octave - 1].process(in, a.data(), length);
                std::swap(a, b);
                in = b.data();
            }
            for (int position = thirdOctaves - 1; position >= 0; --position, --band) {
                levels[band] = std::sqrt(bands[band].meanSquare(in, length));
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
    environment.coefficientFolder = bench::coefficientFolder();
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
    if (!bank.requestOctaves(raw, { octaveCount, thirdOctaves, 65536 }, binding, octaves)) {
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

// One number per line, as numpy.loadtxt reads it: the anti-alias taps, then per third-octave band
// (lowest first) its centre frequency and its five biquads b0, b1, b2, a0, a1, a2.
bool exportOctaveTables(const std::filesystem::path& folder)
{
    std::FILE* fir = std::fopen((folder / "antialias_fir.txt").c_str(), "w");
    std::FILE* bands = std::fopen((folder / "third_octave_bands.txt").c_str(), "w");
    bool ok = fir != nullptr && bands != nullptr;
    if (ok) {
        for (double tap : AntiAliasFir::taps()) {
            std::fprintf(fir, "%.17g\n", tap);
        }
        for (const auto& record : OctaveBandTables::forBands(thirdOctaves)) {
            for (size_t i = 0; i < record.size(); ++i) {
                std::fprintf(bands, i + 1 < record.size() ? "%.17g " : "%.17g\n", record[i]);
            }
        }
    }
    for (std::FILE* file : { fir, bands }) {
        if (file != nullptr) {
            ok = std::fclose(file) == 0 && ok;
        }
    }
    return ok;
}

} // namespace

BENCHMARK(decimationChain)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(decimationChainReference)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(thirdOctaveBank)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(thirdOctaveBankReference)->Apply([](auto* b) { bench::repeated(b); });
BENCHMARK(wholeChannel)->Apply([](auto* b) { bench::repeated(b); });

int main(int argc, char** argv)
{
    const std::string exportFlag = "--export-octave-tables=";
    if (argc == 2 && std::strncmp(argv[1], exportFlag.c_str(), exportFlag.size()) == 0) {
        return exportOctaveTables(argv[1] + exportFlag.size()) ? 0 : 1;
    }
    return bench::runComparisons(argc, argv,
        "octave bank and halving chain vs a polyphase decimator and direct-form II biquads in "
        "bench/filter_bench.cpp; bench/octave_reference.py runs the bank's scipy reference",
        "project kernels and reference loops alike dispatched at run time (x86-64-v4, x86-64-v3, baseline), here "
            + bench::dispatchedInstructionSet(),
        {
            { "halving chain to 32 Hz / reference", "decimationChain", "decimationChainReference" },
            { "third-octave bank, 11 octaves / reference", "thirdOctaveBank", "thirdOctaveBankReference" },
        },
        // The bound of the whole channel, in 8-lane vector operations per raw sample: the two-tier
        // pass at the raw rate 25 (five sections of 4 multiply-adds and one addition; 16 without
        // padding the high-pass lanes to five sections and with all eight lanes used), the
        // slower tiers 3, the halvings 22 (two outputs per raw sample, 43 additions and 44
        // multiply-adds per eight outputs), the octave bank 16 (11 of them multiply-adds), then
        // the scalar peak follower and the copies, about 2 ns. At about 3.3 multiply-adds or 5.2
        // mixed operations per ns on one core that is about 16 ns a raw sample, some 950 times
        // real time (about 1100 without the padding).
        { { "whole channel at 65536 Hz", "wholeChannel", blockLength / rawRate, 800.0 } });
}
