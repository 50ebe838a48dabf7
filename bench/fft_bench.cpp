// The spectrum processor's own per-block work, called as the processor calls it, at three lengths,
// each beside the bare FFTW real transform of the same length with the same planner flags:
// - per block: transformBlock, the block windowed, transformed, its magnitudes averaged over 8
//   spectra with the summed transforms whose angles are the phases (on the lines the processor
//   shows of the block, line 0 zeroed as it does), and all of it handed to a spectrum buffer: the
//   amplitudes scaled with their maximum, the lines' vectors and the time block scaled with its
//   peak;
// - the amplitude path: the magnitudes and their averaging alone with the amplitudes' and the time
//   block's hand-over;
// - per block with the phases read: as a reader of every result in phase pays for them, when the
//   buffer settles its phases.
// The reference is the plain fftw_execute loop in this file, run in the same process, out of place
// on cache-line-aligned arrays like the project's. Both use estimated plans: a measured plan is
// chosen by timing, so on a loaded machine it is not reliably faster, and it can differ from run
// to run, which would change the amplitudes' last bits between measurements.

#include "bench/Comparison.h"

#include "core/buffer/DataBufferSpec.h"
#include "core/project/TreeNode.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/AmplitudeSpectrum.h"
#include "signal/fft/FftPlanCache.h"
#include "signal/fft/SpectrumKernels.h"
#include "signal/processor/SpectrumHandOver.h"

#include <fftw3.h>

#include <cmath>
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

void bareRealTransform(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    AlignedArray signal = testSignal(n);
    AlignedArray spectrum(n + 2);
    fftw_plan plan = fftw_plan_dft_r2c_1d(
        n, signal.data(), reinterpret_cast<fftw_complex*>(spectrum.data()), FftPlanCache::plannerFlags);
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(spectrum.data());
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
}

} // namespace

BENCHMARK(spectrumBlock)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(spectrumBlockWithPhasesRead)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(amplitudePath)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(bareRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });

int main(int argc, char** argv)
{
    std::vector<bench::Comparison> comparisons;
    for (int n : { 1024, 8192, 65536 }) {
        const std::string length = std::to_string(n);
        comparisons.push_back({ length + " points: processor's block / bare r2c", "spectrumBlock/" + length,
            "bareRealTransform/" + length, 1.5 });
        comparisons.push_back({ length + " points: + phases read / bare r2c", "spectrumBlockWithPhasesRead/" + length,
            "bareRealTransform/" + length });
        comparisons.push_back({ length + " points: amplitude path / bare r2c", "amplitudePath/" + length,
            "bareRealTransform/" + length, 1.3 });
    }
    return bench::runComparisons(argc, argv,
        "the spectrum processor's per-block work with its hand-over to the buffer (window, real FFT, magnitudes, "
        "averaging, + phase vectors, + phases read) vs the bare FFTW r2c of the same length and planner flags; the "
        "reference is the fftw_execute loop in bench/fft_bench.cpp",
        std::string("project: window, magnitude, averaging and hand-over kernels chosen at run time as ")
            + SpectrumKernels::chosen().instructionSet + ", phase kernel dispatched to "
            + bench::dispatchedInstructionSet() + "; both: the same FFTW library and plan, which picks its own codelets "
            + "at run time",
        comparisons);
}
