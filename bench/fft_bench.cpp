// The per-block work of the spectrum processor (AmplitudeSpectrum::computeWithPhases, as the
// processor calls it: window, real FFT, magnitudes, RMS averaging over 8 spectra and the phases of
// the summed transforms, on the lines the processor shows of the block and with line 0 zeroed as it
// does), and its amplitude path alone (AmplitudeSpectrum::compute), each beside the bare FFTW real
// transform of the same length with the same planner flags, at three lengths. The reference is the
// plain fftw_execute loop in this file, run in the same process.

#include "bench/Comparison.h"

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

// One block after the other through the spectrum set up as the processor sets it up.
void timeSpectrum(benchmark::State& state, void (AmplitudeSpectrum::*compute)(const double*))
{
    const int n = static_cast<int>(state.range(0));
    AlignedArray signal = testSignal(n);
    AmplitudeSpectrum spectrum;
    spectrum.init(n, linesOf(n), averages, SpectrumAverager::Linear);
    spectrum.setZeroLines(1);
    spectrum.window().setHann(n);
    for (auto _ : state) {
        (spectrum.*compute)(signal.data());
        benchmark::DoNotOptimize(spectrum.magnitudes());
        benchmark::DoNotOptimize(spectrum.phases());
        benchmark::ClobberMemory();
    }
}

void spectrumPath(benchmark::State& state)
{
    timeSpectrum(state, &AmplitudeSpectrum::compute);
}

void spectrumWithPhases(benchmark::State& state)
{
    timeSpectrum(state, &AmplitudeSpectrum::computeWithPhases);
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

BENCHMARK(spectrumWithPhases)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(spectrumPath)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });
BENCHMARK(bareRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 30); });

int main(int argc, char** argv)
{
    std::vector<bench::Comparison> comparisons;
    for (int n : { 1024, 8192, 65536 }) {
        const std::string length = std::to_string(n);
        comparisons.push_back({ length + " points: spectrum with phases / bare r2c", "spectrumWithPhases/" + length,
            "bareRealTransform/" + length, 1.5 });
        comparisons.push_back({ length + " points: amplitude path / bare r2c", "spectrumPath/" + length,
            "bareRealTransform/" + length, 1.3 });
    }
    return bench::runComparisons(argc, argv,
        "window + real FFT + magnitudes + averaging (+ phases) vs the bare FFTW r2c of the same length and planner flags; the "
        "reference is the fftw_execute loop in bench/fft_bench.cpp",
        "project: window, magnitude, averaging and phase kernels dispatched to " + bench::dispatchedInstructionSet()
            + "; both: the same FFTW library and plan, which picks its own codelets at run time",
        comparisons);
}
