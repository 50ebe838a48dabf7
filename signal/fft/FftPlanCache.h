#pragma once

#include "signal/fft/FftWisdomFile.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

struct fftw_plan_s;
using FftPlan = fftw_plan_s*;

// How plans are made: FFTW's measured search for the fastest plan, at most for the time limit per
// plan (past it FFTW keeps the plan found so far), with what was found kept in a wisdom file so
// later runs make the same plans without searching; or estimated plans only, which need no search
// and no file.
struct FftPlanning {
    bool measure = true;
    double timeLimitSeconds = 0.5;
    std::filesystem::path wisdomFile; // empty: nothing kept between runs

    // Measured plans with the user's wisdom file; estimated plans only when the environment
    // variable ORV_FFT_PLANNING is "estimate" (the test runs set it).
    static FftPlanning fromEnvironment();
};

// FFTW plans, made once per kind and length and kept until the cache ends; instance() is the
// process's. The FFTW planner is not thread-safe, so every plan is made, and wisdom read and
// written, under one lock of the process; running a plan needs no lock. Plans are made out of
// place on SIMD-aligned scratch arrays of their own (a measured search writes into them): run
// them on arrays for which fftwAligned() holds, or copy through an AlignedArray.
class FftPlanCache {
public:
    static FftPlanCache& instance();

    explicit FftPlanCache(FftPlanning planning);
    ~FftPlanCache();
    FftPlanCache(const FftPlanCache&) = delete;
    FftPlanCache& operator=(const FftPlanCache&) = delete;

    // Forward real-to-complex transform of n points (half-complex output, n / 2 + 1 values).
    FftPlan realForward(int n);
    // Forward complex transform of n points on separate real and imaginary arrays.
    FftPlan complexForward(int n);

    // How many plans were made so far (a second request of a kind and length makes none).
    int plansMade() const;
    // How many of them FFTW searched for; the others came from the wisdom file or were estimated.
    int plansSearched() const;

private:
    FftPlan find(FftKind kind, int n);
    FftPlan make(FftKind kind, int n);
    // The plan of the kind and length that FFTW's wisdom holds; nothing where it holds none.
    FftPlan fromWisdom(FftKind kind, int n);
    FftPlan search(FftKind kind, int n);
    void readWisdom();
    void writeWisdom();

    const FftPlanning planning_;
    std::map<FftPlanKey, FftPlan> plans_;
    int plansMade_ = 0;
    int plansSearched_ = 0;
    bool wisdomRead_ = false;
    // Why the wisdom file read was not taken, until the log says so with the write that follows.
    std::string ignoredBecause_;
    // A file that cannot be written is said once, not at every plan searched.
    bool writeFailureLogged_ = false;
    FftWisdom wisdom_; // planned: the lengths of the wisdom file and those searched since
};

// True when a cached plan may run on this array in place of its planning array.
bool fftwAligned(const double* p);

// How far a complex plan of n points has its imaginary arrays from its real ones, input and output
// alike, in doubles: FFTW runs a split plan only on arrays as far apart as those it was planned on,
// and its wisdom knows a split plan again only for the same distance. The four arrays lie one after
// the other (real in, imaginary in, real out, imaginary out), each on FFTW's alignment.
size_t complexPlanStride(int n);
