#pragma once

// What the benchmarks that set a project path beside a reference share: the runs are repeated
// and interleaved, so drifting machine load hits both alike, each is taken at its fastest
// repetition (on a shared machine the run least disturbed by other load), and each pair is
// printed at the end as the project's time over the reference's, with the goal beside it. Times
// are processor time (user and system), which waiting for a busy processor does not inflate;
// comparisons whose work runs on threads of their own (a server's) take wall-clock time instead.
// Each benchmark also states the instruction set its project code and its reference were built for.

#include "platform/ProcessorModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One project run set against its reference; names are a benchmark's function name, a '/' and
// its arguments when it has any ("orvSpectrum/8192").
struct Comparison {
    std::string label;
    std::string project;
    std::string reference;
    double goal = 0.0; // the largest acceptable time ratio; 0 when none is set
    bool wallClock = false; // real time per iteration, also printed as rates
    // A second reference whose ratio is printed beside the first's, named by its label (with a wall-clock
    // comparison also its time); none when empty.
    std::string besideReference {};
    std::string besideLabel {};
};

// A run that processes signal, set against the time the signal lasts.
struct RealTimeGoal {
    std::string label;
    std::string benchmark;
    double signalSeconds = 0.0; // of signal per iteration
    double atLeast = 0.0; // times real time
};

// The instruction set that kernels built with ORV_TARGET_CLONES (x86-64-v4, x86-64-v3 and the
// baseline) run on this machine; everything else is built for baseline x86-64.
inline std::string dispatchedInstructionSet()
{
    if (__builtin_cpu_supports("x86-64-v4")) {
        return "x86-64-v4 (AVX-512)";
    }
    if (__builtin_cpu_supports("x86-64-v3")) {
        return "x86-64-v3 (AVX2, FMA)";
    }
    return "baseline x86-64 (SSE2)";
}

inline double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// Repetitions with the fastest one as a statistic of its own, for the ratios.
inline benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* b, int repetitions = 10)
{
    return b->Repetitions(repetitions)->ComputeStatistics("min", fastest);
}

class ComparisonReporter : public benchmark::ConsoleReporter {
public:
    ComparisonReporter(
        std::string builtFor, std::vector<Comparison> comparisons, std::vector<RealTimeGoal> realTimeGoals)
        : builtFor_(std::move(builtFor))
        , comparisons_(std::move(comparisons))
        , realTimeGoals_(std::move(realTimeGoals))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                const auto& name = run.run_name;
                const std::string key = name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
                const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
                times_[key] = run.GetAdjustedCPUTime() / unit;
                realTimes_[key] = run.GetAdjustedRealTime() / unit;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nprocessor: %s\n", platform::processorModel().c_str());
        std::printf("built for: %s\n", builtFor_.c_str());
        std::printf("project time / reference time (fastest repetition of each):\n");
        for (const Comparison& c : comparisons_) {
            const auto& times = c.wallClock ? realTimes_ : times_;
            const auto project = times.find(c.project);
            const auto reference = times.find(c.reference);
            if (project == times.end() || reference == times.end() || reference->second <= 0.0
                || project->second <= 0.0) {
                continue;
            }
            const double ratio = project->second / reference->second;
            std::printf("  %-44s %7.3f", c.label.c_str(), ratio);
            if (c.goal > 0.0) {
                // Not rounded to the ratio's digits: a ratio a hair above a goal such as 1 / 0.9
                // would read as equal to it beside "NOT met".
                std::printf("   goal at most %g: %s", c.goal, ratio <= c.goal ? "met" : "NOT met");
            }
            const auto beside = times.find(c.besideReference);
            if (beside != times.end() && beside->second > 0.0) {
                std::printf("   %s: %.3f", c.besideLabel.c_str(), project->second / beside->second);
            }
            if (c.wallClock) {
                std::printf("\n  %-44s %.0f / s against %.0f / s, %.3f times the reference's rate", "", 1.0 / project->second,
                    1.0 / reference->second, reference->second / project->second);
                if (beside != times.end() && beside->second > 0.0) {
                    std::printf("\n  %-44s %.3g ms against %.3g ms; %s %.3g ms", "", project->second * 1e3,
                        reference->second * 1e3, c.besideReference.c_str(), beside->second * 1e3);
                }
            }
            std::printf("\n");
        }
        for (const RealTimeGoal& g : realTimeGoals_) {
            const auto time = times_.find(g.benchmark);
            if (time == times_.end() || time->second <= 0.0) {
                continue;
            }
            const double times = g.signalSeconds / time->second;
            std::printf("  %-44s %7.1f times real time   goal at least %.0f: %s\n", g.label.c_str(), times, g.atLeast,
                times >= g.atLeast ? "met" : "NOT met");
        }
    }

private:
    std::string builtFor_;
    std::vector<Comparison> comparisons_;
    std::vector<RealTimeGoal> realTimeGoals_;
    std::map<std::string, double> times_; // seconds
    std::map<std::string, double> realTimes_;
};

// The benchmark main: states what is compared and the instruction sets both sides were built for in
// the context header, interleaves the runs and reports only the aggregates (flags given on the
// command line come later and win).
inline int runComparisons(int argc, char** argv, const std::string& statement, const std::string& builtFor,
    std::vector<Comparison> comparisons, std::vector<RealTimeGoal> realTimeGoals = {})
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { interleave.data(), aggregatesOnly.data() });
    int count = static_cast<int>(args.size());
    benchmark::AddCustomContext("compares", statement);
    benchmark::AddCustomContext("built for", builtFor);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    ComparisonReporter reporter(builtFor, std::move(comparisons), std::move(realTimeGoals));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
