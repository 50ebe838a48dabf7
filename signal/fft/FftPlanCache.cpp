#include "signal/fft/FftPlanCache.h"

#include "signal/fft/AlignedArray.h"

#include <fftw3.h>

#include <new>

// Measured plans take seconds at 65536 points and would hold up a measurement's start; estimated
// ones are close in speed.
const unsigned FftPlanCache::plannerFlags = FFTW_ESTIMATE;

FftPlanCache& FftPlanCache::instance()
{
    static FftPlanCache cache;
    return cache;
}

FftPlanCache::~FftPlanCache()
{
    for (auto& entry : plans_) {
        fftw_destroy_plan(entry.second);
    }
}

FftPlan FftPlanCache::realForward(int n)
{
    return find(Kind::RealForward, n);
}

FftPlan FftPlanCache::complexForward(int n)
{
    return find(Kind::ComplexForward, n);
}

int FftPlanCache::plansMade() const
{
    std::lock_guard lock(mutex_);
    return plansMade_;
}

FftPlan FftPlanCache::find(Kind kind, int n)
{
    if (n < 1) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(kind, n);
    auto found = plans_.find(key);
    if (found != plans_.end()) {
        return found->second;
    }
    FftPlan plan = make(kind, n);
    if (plan != nullptr) {
        plans_.emplace(key, plan);
        ++plansMade_;
    }
    return plan;
}

FftPlan FftPlanCache::make(Kind kind, int n)
{
    // Planned on arrays of their own; the plans then run on any equally aligned arrays.
    try {
        if (kind == Kind::RealForward) {
            AlignedArray in(n);
            AlignedArray out(n + 2);
            return fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), plannerFlags);
        }
        AlignedArray inRe(n), inIm(n), outRe(n), outIm(n);
        fftw_iodim dim { n, 1, 1 };
        return fftw_plan_guru_split_dft(
            1, &dim, 0, nullptr, inRe.data(), inIm.data(), outRe.data(), outIm.data(), plannerFlags);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool fftwAligned(const double* p)
{
    return fftw_alignment_of(const_cast<double*>(p)) == 0;
}
