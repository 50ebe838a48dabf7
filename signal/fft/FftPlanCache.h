#pragma once

#include <map>
#include <mutex>
#include <utility>

struct fftw_plan_s;
using FftPlan = fftw_plan_s*;

// Process-wide FFTW plans, made once per kind and length and kept until exit. The FFTW planner
// is not thread-safe, so every plan is made under one lock; running a plan needs no lock.
// Plans are made out of place on SIMD-aligned arrays: run them on arrays for which
// fftwAligned() holds, or copy through an AlignedArray.
class FftPlanCache {
public:
    static FftPlanCache& instance();

    // Forward real-to-complex transform of n points (half-complex output, n / 2 + 1 values).
    FftPlan realForward(int n);
    // Forward complex transform of n points on separate real and imaginary arrays.
    FftPlan complexForward(int n);

    // How many plans were made so far (a second request of a kind and length makes none).
    int plansMade() const;

    // The FFTW planner flags of every plan.
    static const unsigned plannerFlags;

    ~FftPlanCache();

private:
    enum class Kind { RealForward, ComplexForward };

    FftPlanCache() = default;
    FftPlan find(Kind kind, int n);
    static FftPlan make(Kind kind, int n);

    mutable std::mutex mutex_;
    std::map<std::pair<Kind, int>, FftPlan> plans_;
    int plansMade_ = 0;
};

// True when a cached plan may run on this array in place of its planning array.
bool fftwAligned(const double* p);
