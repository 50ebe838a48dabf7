// The spectrum path (window, real FFT, magnitudes, RMS averaging over 8 spectra) beside the bare
// FFTW real transform of the same length with the same planner flags, at three lengths. The
// reference is the plain fftw_execute loop in this file, run in the same process.

#include "bench/Comparison.h"

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftPlanCache.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/RealFft.h"
#include "signal/fft/SpectrumAverager.h"

#include <fftw3.h>

#include <cmath>
#include <string>

namespace {

constexpr int averages = 8;

AlignedArray testSignal(int n)
{
    AlignedArray x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(0.37 * i) + 0.25 * std::cos(1.3 * i) + 0.01 * (i % 17);
    }
    return x;
}

void spectrumPath(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int lines = n / 2 + 1;
    AlignedArray signal = testSignal(n);
    AlignedArray windowed(n);
    AlignedArray spectrum(n + 2);
    AlignedArray magnitudes(lines);
    FftWindow window;
    window.setHann(n);
    RealFft fft;
    fft.setLength(n);
    SpectrumAverager averager;
    averager.init(lines, averages, SpectrumAverager::Linear, false);
    for (auto _ : state) {
        window.apply(signal.data(), windowed.data(), n);
        fft.forwardUnscaled(windowed.data(), spectrum.data(), n);
        averager.averageComplex(spectrum.data(), fft.scale(), magnitudes.data());
        benchmark::DoNotOptimize(magnitudes.data());
        benchmark::ClobberMemory();
    }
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

BENCHMARK(spectrumPath)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 15); });
BENCHMARK(bareRealTransform)->Arg(1024)->Arg(8192)->Arg(65536)->Apply([](auto* b) { bench::repeated(b, 15); });

int main(int argc, char** argv)
{
    std::vector<bench::Comparison> comparisons;
    for (int n : { 1024, 8192, 65536 }) {
        const std::string length = std::to_string(n);
        comparisons.push_back({ length + " points: spectrum path / bare r2c", "spectrumPath/" + length,
            "bareRealTransform/" + length, n == 1024 ? 0.0 : 1.3 });
    }
    return bench::runComparisons(argc, argv,
        "window + real FFT + magnitudes + averaging vs the bare FFTW r2c of the same length and planner flags; the "
        "reference is the fftw_execute loop in bench/fft_bench.cpp",
        comparisons);
}
