#include <QThreadPool>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <vector>

#include "core/records/ProjectRecorder.h"
#include "core/stream/InterfaceError.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "platform/FsPath.h"
#include "testing/FailAtCall.h"
#include "testing/FileSizeLimit.h"
#include "testing/LogCapture.h"
#include "testing/WaitUntil.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"

using namespace analyser_testing;
using guitest::pressKey;

namespace {

// The recordings a run made for the project's measurements.
std::vector<std::filesystem::path> recordingsOf(const std::filesystem::path& project)
{
    std::vector<std::filesystem::path> made;
    for (const std::filesystem::path& node : filesIn(project / "records")) {
        for (const std::filesystem::path& recording : filesIn(node)) {
            made.push_back(recording);
        }
    }
    return made;
}

} // namespace

// A record measurement that the disc stops taking ends the run, which says so when it has ended, as
// the recorder's page does; what was recorded until then stays, closed with its tail.
TEST(AnalyserSaveErrors, ARecordingTheDiscStopsTakingEndsTheRunWithTheWriteError)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Rec") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"record") }));

    constexpr uintmax_t room = 100000;
    std::vector<std::wstring> messages;
    {
        const guitest::DialogAnswerer answerer = guitest::answerMessages(messages);
        testing_support::FileSizeLimit full(room);
        pressKey(vk::Return);
        ASSERT_TRUE(page->isMeasuring());
        ASSERT_TRUE(s.waitForRunEnd()) << "the run ends by itself";
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { interfaceErrorText(InterfaceError::Write) });

    const std::vector<std::filesystem::path> made = recordingsOf(s.dataFolder() / "Orvanalyser" / "Rec");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LE(std::filesystem::file_size(made.front() / "data"), room);
    k6200::ProjectRecorder recorded;
    ASSERT_EQ(recorded.open(platform::widePath(made.front().parent_path()), platform::widePath(made.front().filename())), 0);
    EXPECT_GT(recorded.getBlockCount(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(made.front() / "tail"));
}

// Continuous saving whose result file cannot be synced when the run stops: the results may not be on
// the disc, and the write error says so once the run panel's own messages are through. A run that
// ended on results the disc did not take, which the panel tells, shows it no second time.
TEST(AnalyserSaveErrors, AResultFileNotSyncedAtTheStopShowsTheWriteErrorOnce)
{
    // Only the page's thread is traced: the syncs at intervals go through, the one at the stop fails.
    const auto resultFileSync = [](const testing_support::TracedCall& call) {
        if (call.number != SYS_fdatasync && call.number != SYS_fsync) {
            return false;
        }
        const std::string file = call.descriptorPath(0);
        return file.find("/data/Data_") != std::string::npos && file.ends_with(".bin");
    };
    // The child has no thread but the forking one: Qt's pooled threads, and the ends of earlier
    // tests' threads, are gone first, or the child would wait for threads that are not there.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(testing_support::waitUntil(
        [] { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}) == 1; }))
        << "threads of earlier tests still run";
    for (const bool appendsFail : { false, true }) {
        bool failed = false;
        const int code = testing_support::runFailingAt(
            1, resultFileSync,
            [appendsFail] {
                testing_support::LogCapture log;
                AnalyserScenario s;
                s.openFromLauncher(ModuleRunup);
                k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuProjectTexts.New, L"Ramp");
                if (spectrum == nullptr) {
                    return 2;
                }
                std::vector<std::wstring> messages;
                const guitest::DialogAnswerer answerer = guitest::answerMessages(messages);
                std::optional<testing_support::FileSizeLimit> full;
                if (appendsFail) {
                    // No room for a result: the run ends by itself.
                    full.emplace(1000);
                }
                pressKey(vk::Return);
                if (!appendsFail) {
                    if (!s.waitForResult(*spectrum)) {
                        return 3;
                    }
                    pressKey(vk::Escape);
                }
                if (!s.waitForRunEnd()) {
                    return 4;
                }
                // The size limit holds the log back as well.
                if (!appendsFail && !log.contains("ERR STOP CONT SAVING: datafile not synced")) {
                    return 5;
                }
                return messages == std::vector<std::wstring> { interfaceErrorText(InterfaceError::Write) } ? 0 : 1;
            },
            failed);
        EXPECT_TRUE(failed) << "the result file synced at the stop; appends fail: " << appendsFail;
        EXPECT_EQ(code, 0) << "1: the write error not shown once; more: the scenario stopped on its way; "
                           << "appends fail: " << appendsFail;
    }
}
