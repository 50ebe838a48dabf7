#include "signal/fft/FftPlanCache.h"

#include "core/files/FileCreation.h"
#include "core/log/Log.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/RegularFile.h"
#include "signal/fft/AlignedArray.h"

#include <fftw3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>

namespace {

// FFTW's planner and its wisdom are the process's, whichever cache plans.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

// Planned on arrays of their own, which a measured search overwrites; the plans then run on any
// equally aligned arrays.
FftPlan planOnScratch(FftKind kind, int n, unsigned flags)
{
    try {
        if (kind == FftKind::RealForward) {
            AlignedArray in(n);
            AlignedArray out(n + 2);
            return fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), flags);
        }
        const size_t stride = complexPlanStride(n);
        AlignedArray arrays(4 * stride);
        double* inRe = arrays.data();
        fftw_iodim dim { n, 1, 1 };
        return fftw_plan_guru_split_dft(
            1, &dim, 0, nullptr, inRe, inRe + stride, inRe + 2 * stride, inRe + 3 * stride, flags);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The wisdom of a few hundred plans takes some hundred kilobytes: a larger file is none this
// system wrote.
constexpr size_t wisdomFileLimit = 4 << 20;

// The text of a regular file of at most the limit; nothing when the file is missing (why empty) or
// cannot be taken (why says so).
std::optional<std::string> readWisdomText(const std::filesystem::path& file, std::string& why)
{
    std::string text;
    if (const int error = platform::readRegularFile(file, wisdomFileLimit, text); error != 0) {
        if (error != ENOENT) {
            why = platform::readFailureText(error, wisdomFileLimit);
        }
        return std::nullopt;
    }
    return text;
}

std::wstring widened(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

FftPlanning FftPlanning::fromEnvironment()
{
    FftPlanning planning;
    if (const char* mode = std::getenv("ORV_FFT_PLANNING"); mode != nullptr && std::string_view(mode) == "estimate") {
        planning.measure = false;
        return planning;
    }
    planning.wisdomFile = defaultFftWisdomFile();
    return planning;
}

FftPlanCache& FftPlanCache::instance()
{
    static FftPlanCache cache(FftPlanning::fromEnvironment());
    return cache;
}

FftPlanCache::FftPlanCache(FftPlanning planning)
    : planning_(std::move(planning))
{
}

FftPlanCache::~FftPlanCache()
{
    std::lock_guard lock(plannerLock());
    for (auto& entry : plans_) {
        fftw_destroy_plan(entry.second);
    }
}

FftPlan FftPlanCache::realForward(int n)
{
    return find(FftKind::RealForward, n);
}

FftPlan FftPlanCache::complexForward(int n)
{
    return find(FftKind::ComplexForward, n);
}

int FftPlanCache::plansMade() const
{
    std::lock_guard lock(plannerLock());
    return plansMade_;
}

int FftPlanCache::plansSearched() const
{
    std::lock_guard lock(plannerLock());
    return plansSearched_;
}

FftPlan FftPlanCache::find(FftKind kind, int n)
{
    if (n < 1) {
        return nullptr;
    }
    std::lock_guard lock(plannerLock());
    const FftPlanKey key { kind, n };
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

FftPlan FftPlanCache::make(FftKind kind, int n)
{
    if (!planning_.measure) {
        return planOnScratch(kind, n, FFTW_ESTIMATE);
    }
    readWisdom();
    if (wisdom_.planned.contains({ kind, n })) {
        if (FftPlan plan = fromWisdom(kind, n)) {
            return plan;
        }
    }
    return search(kind, n);
}

FftPlan FftPlanCache::fromWisdom(FftKind kind, int n)
{
    // The plan found by a search; where the search ran out of time, the estimated plan FFTW makes
    // before it measures, which it then kept.
    for (const unsigned flags : { FFTW_MEASURE, FFTW_ESTIMATE }) {
        if (FftPlan plan = planOnScratch(kind, n, flags | FFTW_WISDOM_ONLY)) {
            return plan;
        }
    }
    return nullptr;
}

FftPlan FftPlanCache::search(FftKind kind, int n)
{
    fftw_set_timelimit(planning_.timeLimitSeconds);
    const auto start = std::chrono::steady_clock::now();
    FftPlan plan = planOnScratch(kind, n, FFTW_MEASURE);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fftw_set_timelimit(FFTW_NO_TIMELIMIT);
    if (plan == nullptr) {
        return nullptr;
    }
    // A search that ran out of time kept the estimated plan FFTW makes before it measures, and left
    // no wisdom of it: that plan made on its own leaves its wisdom, so later runs make it from there.
    if (FftPlan measured = planOnScratch(kind, n, FFTW_MEASURE | FFTW_WISDOM_ONLY)) {
        fftw_destroy_plan(measured);
    } else if (FftPlan estimated = planOnScratch(kind, n, FFTW_ESTIMATE)) {
        fftw_destroy_plan(plan);
        plan = estimated;
    }
    ++plansSearched_;
    Log::instance().print(0, L"FFT plan of %d points (%s) searched for %.3f s%s", n,
        kind == FftKind::RealForward ? L"real" : L"complex", took.count(),
        took.count() >= planning_.timeLimitSeconds ? L", time limit reached: the plan found so far is kept" : L"");
    wisdom_.planned.insert({ kind, n });
    writeWisdom();
    return plan;
}

void FftPlanCache::readWisdom()
{
    if (wisdomRead_ || planning_.wisdomFile.empty()) {
        return;
    }
    wisdomRead_ = true;
    std::string why;
    const std::optional<std::string> text = readWisdomText(planning_.wisdomFile, why);
    if (!text && why.empty()) {
        return;
    }
    auto wisdom = text ? parseFftWisdom(*text, why) : std::nullopt;
    if (wisdom && fftw_import_wisdom_from_string(wisdom->fftwWisdom.c_str()) == 0) {
        // Whatever FFTW took in before it stopped reading goes too.
        fftw_forget_wisdom();
        wisdom.reset();
        why = "damaged FFTW wisdom";
    }
    if (!wisdom) {
        // Said once the search that follows has written the file, or failed to.
        ignoredBecause_ = why;
        return;
    }
    wisdom_.planned = std::move(wisdom->planned);
}

void FftPlanCache::writeWisdom()
{
    if (planning_.wisdomFile.empty()) {
        return;
    }
    char* fftwWisdom = fftw_export_wisdom_to_string();
    if (fftwWisdom == nullptr) {
        return;
    }
    wisdom_.fftwWisdom = fftwWisdom;
    std::free(fftwWisdom);
    const std::wstring folder = platform::widePath(planning_.wisdomFile.parent_path());
    const bool written = k6200::makeDirectoriesOnDisc(folder) == InterfaceError::NoError
        && platform::replaceFile(planning_.wisdomFile, fftWisdomText(wisdom_));
    if (written) {
        std::error_code error;
        // A replaced file keeps the old one's mode: one its owner could not read would be searched
        // for again at every start.
        std::filesystem::permissions(planning_.wisdomFile,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add, error);
    }
    const std::wstring file = platform::widePath(planning_.wisdomFile);
    if (!ignoredBecause_.empty()) {
        Log::instance().print(0, L"FFT wisdom file %s ignored (%s); %s", file, widened(ignoredBecause_),
            written ? L"it is written anew" : L"it cannot be written either");
        ignoredBecause_.clear();
        writeFailureLogged_ = !written;
    } else if (!written && !writeFailureLogged_) {
        Log::instance().print(0, L"FFT wisdom file %s not written", file);
        writeFailureLogged_ = true;
    }
}

bool fftwAligned(const double* p)
{
    return fftw_alignment_of(const_cast<double*>(p)) == 0;
}

size_t complexPlanStride(int n)
{
    // Whole cache lines, so each of the four arrays starts on one as the first does.
    return (static_cast<size_t>(n) + 7) & ~size_t { 7 };
}
