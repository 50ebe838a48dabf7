// The per-block work of the spectrum processor (AmplitudeSpectrum::computeWithVectors, as the
// processor calls it: window, real FFT, magnitudes, RMS averaging over 8 spectra and the summed
// transforms whose angles are the phases, on the lines the processor shows of the block and with
// line 0 zeroed as it does), its amplitude path alone (AmplitudeSpectrum::compute), and the
// per-block work with the phases worked out from the vectors for every result, as a reader of every
// result in phase pays for them (phasesInDegrees, which the result buffer runs when its phases are
// read), each beside the bare FFTW real transform of the same length with the same planner flags, at
// three lengths. The reference is the plain fftw_execute loop in this file, run in the same process,
// out of place on cache-line-aligned arrays like the project's. Both use estimated plans: a measured
// plan is chosen by timing, so on a loaded machine it is not reliably faster, and it can differ
// from run to run, which would change the amplitudes' last bits between measurements.

#include "bench/Comparison.h"

#include "core/util/PhaseKernel.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/AmplitudeSpectrum.h"
#include "signal/fft/FftPlanCache.h"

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

enum class Work { Amplitudes, Vectors, PhasesRead };

// One block after the other through the spectrum set up as the processor sets it up.
void timeSpectrum(benchmark::State& state, Work work)
{
    const int n = static_cast<int>(state.range(0));
    const int lines = linesOf(n);
    AlignedArray signal = testSignal(n);
    AlignedArray phases(lines);
    AmplitudeSpectrum spectrum;
    spectrum.init(n, lines, averages, SpectrumAverager::Linear);
    spectrum.setZeroLines(1);
    spectrum.window().setHann(n);
    for (auto _ : state) {
        if (work == Work::Amplitudes) {
            spectrum.compute(signal.data());
        } else {
            spectrum.computeWithVectors(signal.data());
            benchmark::DoNotOptimize(spectrum.lineVectors());
        }
        if (work == Work::PhasesRead) {
            const double* vectors = spectrum.lineVectors();
            phasesInDegrees(vectors, vectors + 1, 2, phases.data(), lines);
            benchmark::DoNotOptimize(phases.data());
        }
        benchmark::DoNotOptimize(spectrum.magnitudes());
        benchmark::ClobberMemory();
    }
}

void spectrumPath(benchmark::State& state)
{
    timeSpectrum(state, Work::Amplitudes);
}

void spectrumWithVectors(benchmark::State& state)
{
    timeSpectrum(state, Work::Vectors);
}

void spectrumWithPhasesRead(benchmark::State& state)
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

BENCHMARK(spectrumWithVectors)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(spectrumWithPhasesRead)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(spectrumPath)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(bareRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });

int main(int argc, char** argv)
{
    std::vector<bench::Comparison> comparisons;
    for (int n : { 1024, 8192, 65536 }) {
        const std::string length = std::to_string(n);
        comparisons.push_back({ length + " points: spectrum per block / bare r2c", "spectrumWithVectors/" + length,
            "bareRealTransform/" + length, 1.5 });
        comparisons.push_back({ length + " points: + phases read per block / r2c", "spectrumWithPhasesRead/" + length,
            "bareRealTransform/" + length });
        comparisons.push_back({ length + " points: amplitude path / bare r2c", "spectrumPath/" + length,
            "bareRealTransform/" + length, 1.3 });
    }
    return bench::runComparisons(argc, argv,
        "window + real FFT + magnitudes + averaging (+ phase vectors, + phases read) vs the bare FFTW r2c of the same "
        "length and planner flags; the reference is the fftw_execute loop in bench/fft_bench.cpp",
        "project: window, magnitude, averaging and phase kernels dispatched to " + bench::dispatchedInstructionSet()
            + "; both: the same FFTW library and plan, which picks its own codelets at run time",
        comparisons);
}
