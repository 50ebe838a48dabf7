// The spectrum path (window, real FFT, magnitudes, RMS averaging) beside raw FFTW doing the same
// work by hand, at three lengths; prints our time as a ratio of the raw one.

#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftWindow.h"
#include "signal/fft/RealFft.h"
#include "signal/fft/SpectrumAverager.h"
#include "signal/fft/VectorKernels.h"
#include "signal/fft/WindowShape.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

void orvSpectrum(benchmark::State& state)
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
        fft.forward(windowed.data(), spectrum.data(), n);
        VectorKernels::magnitudes(spectrum.data(), magnitudes.data(), lines);
        averager.averageMagnitude(magnitudes.data());
        benchmark::DoNotOptimize(magnitudes.data());
        benchmark::ClobberMemory();
    }
}

void rawFftwSpectrum(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int lines = n / 2 + 1;
    AlignedArray signal = testSignal(n);
    AlignedArray weights(n);
    WindowShape::fillHann(weights.data(), n);
    AlignedArray windowed(n);
    AlignedArray spectrum(n + 2);
    AlignedArray magnitudes(lines);
    std::vector<double> sums(lines);
    auto* complexOut = reinterpret_cast<fftw_complex*>(spectrum.data());
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, windowed.data(), complexOut, FFTW_ESTIMATE);
    const double norm = 1.0 / n;
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            windowed[i] = signal[i] * weights[i];
        }
        fftw_execute(plan);
        for (int i = 0; i < lines; ++i) {
            const double re = spectrum[2 * i] * norm;
            const double im = spectrum[2 * i + 1] * norm;
            magnitudes[i] = std::sqrt(re * re + im * im);
        }
        if (++count > averages) {
            count = 1;
        }
        if (count == 1) {
            for (int i = 0; i < lines; ++i) {
                sums[i] = magnitudes[i] * magnitudes[i];
            }
        } else {
            const double keep = static_cast<double>(count - 1) / count;
            const double weight = 1.0 / count;
            for (int i = 0; i < lines; ++i) {
                sums[i] = sums[i] * keep + magnitudes[i] * magnitudes[i] * weight;
                magnitudes[i] = std::sqrt(sums[i]);
            }
        }
        benchmark::DoNotOptimize(magnitudes.data());
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// Repeated and interleaved (see main), compared by their fastest repetition: on a shared machine
// the minimum is the time least disturbed by other load.
BENCHMARK(orvSpectrum)->Arg(1024)->Arg(8192)->Arg(65536)->Repetitions(15)->ComputeStatistics("min", fastest);
BENCHMARK(rawFftwSpectrum)->Arg(1024)->Arg(8192)->Arg(65536)->Repetitions(15)->ComputeStatistics("min", fastest);

// Console output plus, at the end, each length's time as a ratio of raw FFTW's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") {
                continue;
            }
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string length = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            auto& pair = times_[std::stoi(length)];
            (name.rfind("orv", 0) == 0 ? pair.first : pair.second) = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nspectrum path / raw FFTW (fastest real time of the repetitions):\n");
        for (const auto& [length, pair] : times_) {
            if (pair.first > 0 && pair.second > 0) {
                std::printf("  %6d points: %.3f\n", length, pair.first / pair.second);
            }
        }
    }

private:
    std::map<int, std::pair<double, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Alternate the two paths so drifting machine load hits both alike; flags given on the
    // command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { interleave.data(), aggregatesOnly.data() });
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
