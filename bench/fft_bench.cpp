// The spectrum processor's own per-block work, called as the processor calls it, at three lengths,
// each beside the bare FFTW real transform of the same length with FFTW's best plan for it:
// - per block: transformBlock, the block windowed, transformed, its magnitudes averaged over 8
//   spectra with the summed transforms whose angles are the phases (on the lines the processor
//   shows of the block, line 0 zeroed as it does), and all of it handed to a spectrum buffer: the
//   amplitudes scaled with their maximum, the lines' vectors and the time block scaled with its
//   peak;
// - the amplitude path: the magnitudes and their averaging alone with the amplitudes' and the time
//   block's hand-over;
// - per block with the phases read: as a reader of every result in phase pays for them, when the
//   buffer settles its phases.
// The reference is the plain FFTW execute loop in this file, run in the same process, out of place
// on cache-line-aligned arrays like the project's, with a plan measured without a time limit (or
// taken from wisdom); the ratio to an estimated plan's transform is printed beside it. The
// processor's plans come first, as a program's start makes them, from the bench's own wisdom file
// in the user's cache folder (set XDG_CACHE_HOME to an empty folder for a first start): how long
// that took and whether each plan is FFTW's best one is printed before the runs.

#include "bench/Comparison.h"

#include "core/buffer/DataBufferSpec.h"
#include "core/project/TreeNode.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/AmplitudeSpectrum.h"
#include "signal/fft/FftPlanCache.h"
#include "signal/fft/SpectrumKernels.h"
#include "signal/processor/SpectrumHandOver.h"

#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int averages = 8;

// The lines a spectrum processor shows of a block of n samples: 400 of 1024, 3200 of 8192.
int linesOf(int n)
{
    return n / 64 * 25;
}

AlignedArray testSignal(int n)
{
    AlignedArray x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(0.37 * i) + 0.25 * std::cos(1.3 * i) + 0.01 * (i % 17);
    }
    return x;
}

// A spectrum buffer of the given lines, bound to a spectrum definition as the processor's is.
struct SpectrumTarget {
    k6200::TreeNode node;
    k6200::DataBufferSpec buffer;

    SpectrumTarget(uint32_t lines, uint32_t blockLength)
    {
        node.initDefaultMeasurement();
        node.content.measurement()->params = k6200::MeasParams(k6200::DataTypeSpec);
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
        buffer.resize(lines);
        // The time block of every length, also where the line count is none of the instrument's.
        buffer.workLength = blockLength;
        buffer.work.assign(blockLength, 0.0);
    }
};

enum class Work { Amplitudes, Block, PhasesRead };

// One block after the other through the spectrum set up as the processor sets it up.
void timeSpectrum(benchmark::State& state, Work work)
{
    const int n = static_cast<int>(state.range(0));
    const int lines = linesOf(n);
    AlignedArray signal = testSignal(n);
    AmplitudeSpectrum spectrum;
    spectrum.init(n, lines, averages, SpectrumAverager::Linear);
    spectrum.setZeroLines(1);
    spectrum.window().setHann(n);
    const SpectrumHandOver handOver { static_cast<uint32_t>(lines), static_cast<uint32_t>(n), 1.4142, 0.5 };
    SpectrumTarget target(static_cast<uint32_t>(lines), static_cast<uint32_t>(n));
    k6200::DataBufferSpec& buffer = target.buffer;
    for (auto _ : state) {
        if (work == Work::Amplitudes) {
            spectrum.transform(signal.data());
            std::lock_guard lock(buffer);
            handOver.amplitudes(spectrum, signal.data(), buffer);
        } else {
            const auto lock = transformBlock(spectrum, signal.data(), handOver, buffer);
            if (work == Work::PhasesRead) {
                benchmark::DoNotOptimize(buffer.phases());
            }
        }
        benchmark::DoNotOptimize(buffer.amplitude.data());
        benchmark::DoNotOptimize(buffer.work.data());
        benchmark::ClobberMemory();
    }
}

void amplitudePath(benchmark::State& state)
{
    timeSpectrum(state, Work::Amplitudes);
}

void spectrumBlock(benchmark::State& state)
{
    timeSpectrum(state, Work::Block);
}

void spectrumBlockWithPhasesRead(benchmark::State& state)
{
    timeSpectrum(state, Work::PhasesRead);
}

struct ReferencePlans {
    fftw_plan best = nullptr;
    fftw_plan estimated = nullptr;
};

std::map<int, ReferencePlans>& referencePlans()
{
    static std::map<int, ReferencePlans> plans;
    return plans;
}

void bareRealTransform(benchmark::State& state, fftw_plan plan)
{
    const int n = static_cast<int>(state.range(0));
    AlignedArray signal = testSignal(n);
    AlignedArray spectrum(n + 2);
    for (auto _ : state) {
        fftw_execute_dft_r2c(plan, signal.data(), reinterpret_cast<fftw_complex*>(spectrum.data()));
        benchmark::DoNotOptimize(spectrum.data());
        benchmark::ClobberMemory();
    }
}

void bestRealTransform(benchmark::State& state)
{
    bareRealTransform(state, referencePlans().at(static_cast<int>(state.range(0))).best);
}

void estimatedRealTransform(benchmark::State& state)
{
    bareRealTransform(state, referencePlans().at(static_cast<int>(state.range(0))).estimated);
}

fftw_plan referencePlan(int n, unsigned flags)
{
    AlignedArray in(n);
    AlignedArray out(n + 2);
    return fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), flags);
}

std::string planText(fftw_plan plan)
{
    char* text = fftw_sprint_plan(plan);
    std::string copy = text != nullptr ? text : "";
    std::free(text);
    return copy;
}

// Estimated references before any wisdom is known (an estimating planner takes any wisdom it has),
// then the processor's plans as a start makes them, then the best references, which may search
// longer than a start does.
void makePlans(const std::vector<int>& benchmarked)
{
    for (int n : benchmarked) {
        referencePlans()[n].estimated = referencePlan(n, FFTW_ESTIMATE);
    }
    FftPlanCache& cache = FftPlanCache::instance();
    std::printf("the processor's plans, wisdom file %s:\n", FftPlanning::fromEnvironment().wisdomFile.c_str());
    std::map<int, FftPlan> processorPlans;
    for (int n : { 1024, 8192, 65536, 1048576 }) {
        const int searched = cache.plansSearched();
        const auto start = std::chrono::steady_clock::now();
        processorPlans[n] = cache.realForward(n);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("  %8d points: %.3f s, %s\n", n, took.count(),
            cache.plansSearched() > searched ? "searched" : "made from the wisdom file");
    }
    for (int n : benchmarked) {
        referencePlans()[n].best = referencePlan(n, FFTW_MEASURE);
        std::printf("  %8d points: the processor's plan is %s\n", n,
            planText(processorPlans[n]) == planText(referencePlans()[n].best) ? "FFTW's best"
                : planText(processorPlans[n]) == planText(referencePlans()[n].estimated)
                ? "the estimated one (the search ran out of time)"
                : "neither FFTW's best nor the estimated one");
    }
}

} // namespace

BENCHMARK(spectrumBlock)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(spectrumBlockWithPhasesRead)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(amplitudePath)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(bestRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(estimatedRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });

int main(int argc, char** argv)
{
    struct Goals {
        int n;
        double block;
        double amplitudes;
    };
    const Goals goals[] = { { 1024, 1.55, 1.4 }, { 8192, 1.5, 1.3 }, { 65536, 1.5, 1.3 } };
    std::vector<int> lengths;
    std::vector<bench::Comparison> comparisons;
    for (const Goals& g : goals) {
        lengths.push_back(g.n);
        const std::string length = std::to_string(g.n);
        const std::string best = "bestRealTransform/" + length;
        const std::string estimated = "estimatedRealTransform/" + length;
        const std::string beside = "estimated plan's";
        comparisons.push_back({ length + " points: processor's block / best r2c", "spectrumBlock/" + length, best,
            g.block, false, estimated, beside });
        comparisons.push_back({ length + " points: + phases read / best r2c", "spectrumBlockWithPhasesRead/" + length,
            best, 0.0, false, estimated, beside });
        comparisons.push_back({ length + " points: amplitude path / best r2c", "amplitudePath/" + length, best,
            g.amplitudes, false, estimated, beside });
        comparisons.push_back({ length + " points: estimated r2c / best r2c", estimated, best });
    }
    makePlans(lengths);
    return bench::runComparisons(argc, argv,
        "the spectrum processor's per-block work with its hand-over to the buffer (window, real FFT, magnitudes, "
        "averaging, + phase vectors, + phases read) vs the bare FFTW r2c of the same length with FFTW's best plan "
        "(and with the estimated plan); the reference is the FFTW execute loop in bench/fft_bench.cpp",
        std::string("project: window, magnitude, averaging and hand-over kernels chosen at run time as ")
            + SpectrumKernels::chosen().instructionSet + ", phase kernel dispatched to "
            + bench::dispatchedInstructionSet() + "; both: the same FFTW library, which picks its own codelets "
            + "at run time",
        comparisons);
}
