#include "platform/ProcessorModel.h"
#include "signal/fft/AlignedArray.h"
#include "signal/fft/FftPlanCache.h"
#include "signal/fft/RealFft.h"

#include "testing/ChildProcess.h"
#include "testing/LogCapture.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

#include <fftw3.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::ChildProcess;
using testing_support::LogCapture;
using testing_support::TempDir;

std::string planText(FftPlan plan)
{
    char* text = fftw_sprint_plan(plan);
    std::string copy = text != nullptr ? text : "";
    std::free(text);
    return copy;
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// A later run of the program: the process knows no wisdom until the cache reads its file.
std::unique_ptr<FftPlanCache> laterRun(const FftPlanning& planning)
{
    fftw_forget_wisdom();
    return std::make_unique<FftPlanCache>(planning);
}

FftPlanning measuredWith(const std::filesystem::path& wisdomFile, double timeLimitSeconds = 0.5)
{
    FftPlanning planning;
    planning.timeLimitSeconds = timeLimitSeconds;
    planning.wisdomFile = wisdomFile;
    return planning;
}

// Whether FFTW's wisdom alone makes the plan of the kind and length, as a search or an estimate made it.
bool plannedFromWisdom(FftKind kind, int n)
{
    const size_t stride = complexPlanStride(n);
    AlignedArray arrays(4 * stride);
    double* in = arrays.data();
    for (const unsigned flags : { FFTW_MEASURE, FFTW_ESTIMATE }) {
        fftw_iodim dim { n, 1, 1 };
        FftPlan plan = kind == FftKind::RealForward
            ? fftw_plan_dft_r2c_1d(n, in, reinterpret_cast<fftw_complex*>(in + stride), flags | FFTW_WISDOM_ONLY)
            : fftw_plan_guru_split_dft(
                1, &dim, 0, nullptr, in, in + stride, in + 2 * stride, in + 3 * stride, flags | FFTW_WISDOM_ONLY);
        if (plan != nullptr) {
            fftw_destroy_plan(plan);
            return true;
        }
    }
    return false;
}

// The calling thread reads and writes files as their permissions say, also when the tests run as
// root: it gives up the capabilities that let root read and write past them.
bool heedFilePermissions()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// The wisdom the tests' measured plans leave would change the estimated plans of later tests.
class FftWisdomFiles : public testing::Test {
protected:
    void TearDown() override { fftw_forget_wisdom(); }
};

} // namespace

// The first run searches and keeps what it found; later runs make the same plans from the file
// without searching, also where the search ran out of time and kept the plan it had found so far.
TEST_F(FftWisdomFiles, LaterRunsMakeTheSearchedPlansWithoutSearching)
{
    TempDir dir;
    for (double timeLimit : { 0.5, 1e-7 }) {
        SCOPED_TRACE(timeLimit);
        const FftPlanning planning = measuredWith(dir / "cache" / std::to_string(timeLimit) / "fftw-wisdom", timeLimit);
        auto first = laterRun(planning);
        const std::string real = planText(first->realForward(4096));
        const std::string complex = planText(first->complexForward(256));
        ASSERT_FALSE(real.empty());
        ASSERT_FALSE(complex.empty());
        EXPECT_EQ(first->plansSearched(), 2);
        EXPECT_EQ(planText(first->realForward(4096)), real);
        EXPECT_EQ(first->plansSearched(), 2) << "a length is searched once";
        first.reset();

        std::string why;
        const auto kept = parseFftWisdom(fileText(planning.wisdomFile), why);
        ASSERT_TRUE(kept) << why;
        EXPECT_EQ(kept->planned.size(), 2u);
        fftw_forget_wisdom();
        ASSERT_TRUE(fftw_import_wisdom_from_string(kept->fftwWisdom.c_str()));
        for (const auto& [kind, n] : kept->planned) {
            EXPECT_TRUE(plannedFromWisdom(kind, n)) << n << " points kept but not in FFTW's wisdom";
        }

        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            auto later = laterRun(planning);
            EXPECT_EQ(planText(later->realForward(4096)), real);
            EXPECT_EQ(planText(later->complexForward(256)), complex);
            EXPECT_EQ(later->plansSearched(), 0);
            EXPECT_EQ(later->plansMade(), 2);
        }
    }
}

TEST_F(FftWisdomFiles, DamagedOrForeignFileIsIgnoredLoggedAndWrittenAnew)
{
    TempDir dir;
    const auto file = dir / "fftw-wisdom";
    auto first = laterRun(measuredWith(file));
    ASSERT_NE(first->realForward(512), nullptr);
    first.reset();
    const std::string good = fileText(file);
    std::string why;
    ASSERT_TRUE(parseFftWisdom(good, why)) << why;

    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find(fftw_version), std::string(fftw_version).size(), "fftw-0.0.1");
    std::string otherProcessor = good;
    const std::string processor = platform::processorModel();
    otherProcessor.replace(otherProcessor.find(processor), processor.size(), "another processor");
    std::string otherPlanned = good;
    otherPlanned.replace(otherPlanned.find("r2c 512"), 7, "r2c 5x2");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "another program's file", "(fftw-3.3.10 fftw_wisdom)\n" },
        { "binary garbage", std::string("\x7f" "ELF\0\1\2", 7) },
        { "empty", "" },
        { "another FFTW version", otherVersion },
        { "another processor", otherProcessor },
        { "damaged planned lengths", otherPlanned },
        { "FFTW's part cut short", good.substr(0, good.size() - good.size() / 3) },
        { "no FFTW part", good.substr(0, good.find('(')) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file, c.text);
        LogCapture log;
        auto later = laterRun(measuredWith(file));
        ASSERT_NE(later->realForward(512), nullptr);
        EXPECT_EQ(later->plansSearched(), 1) << "searched again";
        EXPECT_TRUE(log.contains("FFT wisdom file " + file.string() + " ignored")) << log.text();
        const auto rewritten = parseFftWisdom(fileText(file), why);
        ASSERT_TRUE(rewritten) << why;
        EXPECT_TRUE(rewritten->planned.contains({ FftKind::RealForward, 512 }));
    }

    auto later = laterRun(measuredWith(file));
    later->realForward(512);
    EXPECT_EQ(later->plansSearched(), 0) << "the file written anew is read";
}

// FFTW ends the process on wisdom it cannot make sense of, so a file changed by a single byte
// after it was written must never reach FFTW's import: each damaged file is read in a process of
// its own, which has to plan, search again and log the file as ignored.
TEST_F(FftWisdomFiles, ChangedFileNeverReachesFftw)
{
    TempDir dir;
    const auto file = dir / "fftw-wisdom";
    auto first = laterRun(measuredWith(file));
    ASSERT_NE(first->realForward(512), nullptr);
    first.reset();
    const std::string good = fileText(file);
    const size_t fftwPart = good.find("\n(") + 1;
    ASSERT_NE(fftwPart, 0u);

    // One character of FFTW's part that makes its import fail an assertion: the space between the
    // first solution's two flag words.
    std::vector<std::string> damaged;
    const size_t entry = good.find("\n  (", fftwPart);
    ASSERT_NE(entry, std::string::npos);
    const size_t flags = good.find(" #x", entry);
    const size_t secondFlags = good.find(" #x", flags + 1);
    ASSERT_NE(secondFlags, std::string::npos);
    damaged.push_back(good);
    damaged.back()[secondFlags] = '8';
    // And edits of one to four bytes anywhere in the file.
    std::mt19937 random(72);
    const std::string alphabet = "0123456789abcdefx#() \n";
    while (damaged.size() < 16) {
        std::string text = good;
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        const size_t length = std::min<size_t>(text.size() - at, std::uniform_int_distribution<size_t>(1, 4)(random));
        for (size_t i = at; i < at + length; ++i) {
            text[i] = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        }
        if (text != good) {
            damaged.push_back(std::move(text));
        }
    }

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        writeText(file, damaged[i]);
        ChildProcess reader([&file](ChildProcess&) {
            LogCapture log;
            auto later = laterRun(measuredWith(file));
            return later->realForward(512) != nullptr && later->plansSearched() == 1
                && log.contains("FFT wisdom file " + file.string() + " ignored");
        });
        EXPECT_EQ(reader.join(), 0) << "the damaged file ended the process or was taken in:\n" << damaged[i];
    }
}

// A named pipe would block the read until a writer came; a file larger than any wisdom is not read
// whole.
TEST_F(FftWisdomFiles, PipeOrOversizedFileIsIgnoredUnread)
{
    TempDir dir;
    const auto file = dir / "fftw-wisdom";
    auto first = laterRun(measuredWith(file));
    ASSERT_NE(first->realForward(512), nullptr);
    first.reset();
    const std::string good = fileText(file);

    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "named pipe" : "oversized");
        std::filesystem::remove(file);
        if (pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            writeText(file, good + std::string(5 << 20, '\n'));
        }
        LogCapture log;
        auto later = laterRun(measuredWith(file));
        ASSERT_NE(later->realForward(512), nullptr);
        EXPECT_EQ(later->plansSearched(), 1);
        EXPECT_TRUE(log.contains("FFT wisdom file " + file.string() + " ignored")) << log.text();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "written anew";
    }
}

// A file its owner may not read is searched again and written anew, readable and writable by its
// owner: the start after that makes its plans from it. In a process of its own, which reads and
// writes as the file's permissions say.
TEST_F(FftWisdomFiles, FileItsOwnerMayNotReadIsWrittenAnewForItsOwner)
{
    TempDir dir;
    const auto file = dir / "fftw-wisdom";
    auto first = laterRun(measuredWith(file));
    ASSERT_NE(first->realForward(512), nullptr);
    first.reset();
    std::filesystem::permissions(file, std::filesystem::perms::none);

    ChildProcess user([&file](ChildProcess&) {
        if (!heedFilePermissions()) {
            return false;
        }
        LogCapture log;
        auto unreadable = laterRun(measuredWith(file));
        if (unreadable->realForward(512) == nullptr || unreadable->plansSearched() != 1
            || !log.contains("FFT wisdom file " + file.string() + " ignored (Permission denied); it is written anew")) {
            return false;
        }
        unreadable.reset();
        auto later = laterRun(measuredWith(file));
        return later->realForward(512) != nullptr && later->plansSearched() == 0;
    });
    EXPECT_EQ(user.join(), 0) << "searched again at the next start";
    const auto permissions = std::filesystem::status(file).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::owner_all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A folder in the file's place can be neither read nor replaced: the log says that once.
TEST_F(FftWisdomFiles, FolderInTheFilesPlaceIsSaidOnce)
{
    TempDir dir;
    const auto file = dir / "fftw-wisdom";
    std::filesystem::create_directory(file);
    LogCapture log;
    auto run = laterRun(measuredWith(file));
    ASSERT_NE(run->realForward(512), nullptr);
    ASSERT_NE(run->complexForward(256), nullptr);
    EXPECT_EQ(run->plansSearched(), 2);
    const std::string text = log.text();
    const std::string line = "FFT wisdom file " + file.string() + " ignored (a folder, not a file); it cannot be written either";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find("written anew"), std::string::npos) << text;
    EXPECT_EQ(text.find("not written"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// The cache folders made for the first wisdom file are on the disc with their names, as the file is.
TEST_F(FftWisdomFiles, NewFoldersOfTheFileAreOnTheDiscWithTheirNames)
{
    TempDir dir;
    const auto cache = std::filesystem::weakly_canonical(dir.path()) / "cache";
    std::vector<testing_support::DiscCall> trace;
    ASSERT_EQ(testing_support::runNotingSyncs(
                  [&cache] {
                      auto run = laterRun(measuredWith(cache / "Orv" / "fftw-wisdom"));
                      return run->realForward(64) != nullptr && std::filesystem::exists(cache / "Orv" / "fftw-wisdom") ? 0 : 1;
                  },
                  trace),
        0);
    for (const auto& made : { cache, cache / "Orv" }) {
        EXPECT_EQ(testing_support::madeFolderFault(trace, made), "") << made;
    }
}

TEST_F(FftWisdomFiles, FileLivesInTheUsersCacheFolder)
{
    const char* savedHome = std::getenv("HOME");
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    const std::string cache = savedCache != nullptr ? savedCache : "";

    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/someone", 1);
    EXPECT_EQ(defaultFftWisdomFile(), "/var/cache/someone/signal_tests/fftw-wisdom");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(defaultFftWisdomFile(), "/home/someone/.cache/signal_tests/fftw-wisdom") << "a relative path is ignored";
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(defaultFftWisdomFile(), "/home/someone/.cache/signal_tests/fftw-wisdom");
    unsetenv("HOME");
    EXPECT_EQ(defaultFftWisdomFile(), "");

    savedHome != nullptr ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    savedCache != nullptr ? setenv("XDG_CACHE_HOME", cache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
}

// A measured plan may split the transform differently from the estimated one the tests run with:
// the transforms then differ in rounding only.
TEST_F(FftWisdomFiles, MeasuredPlansTransformAsEstimatedOnesDoWithinRounding)
{
    TempDir dir;
    auto measured = laterRun(measuredWith(dir / "fftw-wisdom"));
    for (int n : { 1024, 8192 }) {
        SCOPED_TRACE(n);
        AlignedArray signal(n);
        for (int i = 0; i < n; ++i) {
            signal[i] = std::sin(0.37 * i) + 0.25 * std::cos(1.3 * i) + 0.01 * (i % 17);
        }
        AlignedArray estimated(n + 2);
        RealFft fft;
        fft.forwardUnscaled(signal.data(), estimated.data(), n);
        AlignedArray transformed(n + 2);
        fftw_execute_dft_r2c(measured->realForward(n), signal.data(), reinterpret_cast<fftw_complex*>(transformed.data()));
        double largest = 0.0;
        for (int bin = 0; bin <= n / 2; ++bin) {
            largest = std::max(largest, std::hypot(estimated[2 * bin], estimated[2 * bin + 1]));
        }
        for (int bin = 0; bin <= n / 2; ++bin) {
            const double difference = std::hypot(transformed[2 * bin] - estimated[2 * bin], transformed[2 * bin + 1] - estimated[2 * bin + 1]);
            ASSERT_LE(difference, 1e-12 * largest) << "bin " << bin;
        }
    }
}
