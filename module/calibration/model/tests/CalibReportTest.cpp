/*
 * Checks the report line's text for both views and the promise that append() either puts a whole
 * line on the disc or leaves things as they were. The file tests work on real files in a temporary
 * folder. Failures are provoked in two ways, by a limit on the file size and by a sync call made
 * to fail, and both are tried on a new and on an existing file.
 */
#include "module/calibration/model/CalibReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/syscall.h>

#include "testing/FailAtCall.h"
#include "testing/FileSizeLimit.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

namespace {

TEST(CalibReport, LineByView)
{
    KpResult result;
    result.values = { 4.0, 5.0 };
    result.frequencies = { 1.0, 2.0, 3.0 };
    CalibProcedureConfig config;
    // View 1 is the frequency view: the three frequencies are written and the values 4 and 5 left
    // out.
    config.view.view = 1;
    EXPECT_EQ(calibReport::line(config, result), "1;2;3;\n");
    config.view.view = 0;
    EXPECT_EQ(calibReport::line(config, result), "2;4;5;\n");
    // With an even number of frequencies the median is the mean of the middle two, (2 + 3) / 2 =
    // 2.5. The seven digits of 1234567 go beyond the six of "%g", hence the exponent.
    result.frequencies = { 1.0, 2.0, 3.0, 10.0 };
    result.values = { 1234567.0 };
    EXPECT_EQ(calibReport::line(config, result), "2.5;1.23457e+06;\n");
    // An empty result still gives a line, because the median of no frequencies is written as 0.
    EXPECT_EQ(calibReport::line(config, KpResult {}), "0;\n");
}

// Reads in binary mode so that line feeds are compared byte for byte.
std::string content(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CalibReport, AppendsAndSaysWhenItCannot)
{
    testing_support::TempDir dir;
    const auto file = dir / "report.csv";
    ASSERT_TRUE(calibReport::append(file, "1;\n"));
    ASSERT_TRUE(calibReport::append(file, "2;\n"));
    EXPECT_EQ(content(file), "1;\n2;\n");
    // The folder does not exist, so opening fails and append() returns before there is anything to
    // undo.
    EXPECT_FALSE(calibReport::append(dir / "missing" / "report.csv", "1;\n"));
}

// A disc that fills in the middle of a line leaves no part of it behind the lines before, and no
// report at all where it refuses the first line.
TEST(CalibReport, LineThatDoesNotFitLeavesTheEarlierLines)
{
    testing_support::TempDir dir;
    const auto file = dir / "report.csv";
    for (const std::string before : { "", "1;\n" }) {
        SCOPED_TRACE(before.empty() ? "new file" : "existing file");
        std::filesystem::remove(file);
        if (!before.empty()) {
            ASSERT_TRUE(calibReport::append(file, before));
        }
        {
            // Leaves room for two of the seven bytes, so the write breaks off inside the line. The
            // inner block ends the limit before the next round writes its first line.
            testing_support::FileSizeLimit full(before.size() + 2);
            EXPECT_FALSE(calibReport::append(file, "22222;\n"));
        }
        EXPECT_EQ(std::filesystem::exists(file), !before.empty());
        if (!before.empty()) {
            EXPECT_EQ(content(file), before);
        }
    }
}

bool isSync(const testing_support::TracedCall& call)
{
    return call.number == SYS_fsync || call.number == SYS_fdatasync;
}

// The line is on the disc before the page hears that it was written: the report synced, and the
// folder too when the line made the file.
TEST(CalibReport, LineIsSyncedBeforeItIsReportedWritten)
{
    testing_support::TempDir dir;
    // The expected paths are compared with the traced ones for equality, so they start from a
    // folder path without symbolic links.
    const auto folder = std::filesystem::canonical(dir.path());
    const auto file = folder / "report.csv";
    using testing_support::DiscCall;
    const struct {
        const char* when;
        std::vector<std::filesystem::path> synced;
    } appends[] = {
        { "new file", { file, folder } },
        { "existing file", { file } },
    };
    // The order of the cases matters: the first append makes the file that the second one finds.
    for (const auto& append : appends) {
        SCOPED_TRACE(append.when);
        std::vector<DiscCall> trace;
        EXPECT_EQ(testing_support::runNotingSyncs([&] { return calibReport::append(file, "1;\n") ? 0 : 1; }, trace), 0);
        std::vector<std::filesystem::path> synced;
        for (const DiscCall& call : trace) {
            if (call.kind == DiscCall::Kind::Sync) {
                synced.push_back(call.path);
            }
        }
        // Compares the order too: the report is synced before its folder, and an existing file
        // brings no folder sync.
        EXPECT_EQ(synced, append.synced);
    }
    EXPECT_EQ(content(file), "1;\n1;\n");
}

// A line the disc does not take is not reported written, and leaves the file as it was.
TEST(CalibReport, LineThatCannotBeSyncedIsNotReportedWritten)
{
    testing_support::TempDir dir;
    const auto file = dir / "report.csv";
    for (const std::string before : { "", "1;\n" }) {
        SCOPED_TRACE(before.empty() ? "new file" : "existing file");
        std::filesystem::remove(file);
        if (!before.empty()) {
            ASSERT_TRUE(calibReport::append(file, before));
        }
        bool failed = false;
        // The first sync is the report's own, so append() does not go on to the folder. The 1
        // expected here is the callback's code for false.
        EXPECT_EQ(testing_support::runFailingAt(
                      1, isSync, [&] { return calibReport::append(file, "2;\n") ? 0 : 1; }, failed),
            1);
        // Shows that the sync really was made to fail, so the refusal above has no other cause.
        EXPECT_TRUE(failed);
        EXPECT_EQ(std::filesystem::exists(file), !before.empty());
        if (!before.empty()) {
            EXPECT_EQ(content(file), before);
        }
    }
}

} // namespace
