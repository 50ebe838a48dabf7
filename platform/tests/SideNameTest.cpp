#include "platform/SideName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/Process.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::SideKind;
using testing_support::entryNames;

// A process that runs until the end of the test.
class SleepingChild {
public:
    SleepingChild()
        : pid_(::fork())
    {
        if (pid_ == 0) {
            for (;;) {
                ::pause();
            }
        }
    }
    ~SleepingChild()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    SleepingChild(const SleepingChild&) = delete;
    SleepingChild& operator=(const SleepingChild&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// The side name of "file" with the tag, of the job marked "<boot>-<start>-<pid>-<n>".
std::string sideOf(
    const std::string& tag, const std::string& boot, const std::string& start, const std::string& pid, const std::string& n)
{
    return ".file.~" + tag + "-" + boot + "-" + start + "-" + pid + "-" + n;
}

std::string freshOf(const std::string& boot, const std::string& start, const std::string& pid, const std::string& n)
{
    return sideOf("replacing", boot, start, pid, n);
}

// The fields of a mark of this process, from the side name a job of it gives "file".
std::vector<std::string> markFields(const platform::JobMark& job)
{
    const std::string name = job.sideName("file", SideKind::Fresh).string();
    std::vector<std::string> fields;
    size_t start = name.rfind('~');
    start = name.find('-', start) + 1;
    for (size_t dash = name.find('-', start); dash != std::string::npos; dash = name.find('-', start)) {
        fields.push_back(name.substr(start, dash - start));
        start = dash + 1;
    }
    fields.push_back(name.substr(start));
    return fields;
}

} // namespace

TEST(SideName, KindsAndFormsAreReadAndUsersNamesAreNot)
{
    const platform::JobMark job;
    for (const SideKind kind : { SideKind::Fresh, SideKind::Earlier, SideKind::Plan }) {
        const auto side = platform::parseSideName(job.sideName("/x/report.uff", kind).filename().string());
        ASSERT_TRUE(side.has_value());
        EXPECT_EQ(side->kind, kind);
        EXPECT_EQ(side->stem, "report.uff");
        EXPECT_FALSE(side->earlierForm);
    }
    const auto earlier = platform::parseSideName(".a.wav.~replacing-123-4");
    ASSERT_TRUE(earlier.has_value());
    EXPECT_TRUE(earlier->earlierForm);
    EXPECT_FALSE(earlier->beingRemoved);
    const auto removing = platform::parseSideName(".a.wav.~replacing-123-4.err");
    ASSERT_TRUE(removing.has_value());
    EXPECT_TRUE(removing->beingRemoved);

    for (const char* name : { "a.wav.~replacing-123-4", ".~replacing-123-4", ".a.~replaced-123-4", ".a.~placing-123-4",
             ".a.~replacing-0-4", ".a.~replacing-123-4-5", ".a.~replacing-0123456789abcde-1-2-3",
             ".a.~replacing-0123456789abcdef-1-0-3", ".a.~replacing-0123456789abcdef-1-2-x", "P1.bck", ".a.err" }) {
        EXPECT_FALSE(platform::parseSideName(name).has_value()) << name;
        EXPECT_FALSE(platform::isTemporaryName(name)) << name;
    }
}

// What a job left is cleared once the job has stopped, told by something that outlives a restart:
// also under this very program's process id (an earlier boot's, or an earlier process's in this
// boot), or under the id of another process that runs now. What a running job writes stays, and so
// does what belongs to a placement's plan, which completes or undoes it.
TEST(SideName, AStoppedJobIsToldFromARunningOneAlsoUnderThisProcesssId)
{
    testing_support::TempDir dir;
    const SleepingChild child;
    const std::string childPid = std::to_string(child.pid());
    const std::string childStart = std::to_string(platform::processStartTime(child.pid()).value());
    const platform::JobMark running;
    const auto own = markFields(running);
    const std::string& boot = own[0];
    const std::string& start = own[1];
    const std::string& pid = own[2];
    const std::string otherBoot = boot == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
    std::string endedJob;
    {
        const platform::JobMark ended;
        endedJob = markFields(ended)[3];
    }
    const std::string longAgo = ".file.~replacing-" + childPid + "-1";
    const std::vector<std::string> stopped {
        ".file.~replacing-" + pid + "-0", // the earlier form under this program's id
        longAgo, // the earlier form, written before the process of that id started
        freshOf(otherBoot, start, pid, "0"), // an earlier boot's job under this program's id
        freshOf(boot, std::to_string(std::stoull(start) + 1), pid, "1"), // another process of this id in this boot
        freshOf(boot, start, pid, endedJob), // a job of this process that has ended
        freshOf(boot, std::to_string(std::stoull(childStart) + 1), childPid, "0"), // an earlier process of that id
        ".file.~replacing-1-2.err", // a removal that stopped part way
    };
    const std::string earlierStart = std::to_string(std::stoull(start) + 1);
    const std::vector<std::string> kept {
        ".file.~replacing-" + childPid + "-2", // the earlier form of a process that runs
        freshOf(boot, childStart, childPid, "0"), // a job of a process that runs
        running.sideName("file", SideKind::Fresh).string(), // a running job of this process
        sideOf("replaced", boot, start, pid, endedJob), // an earlier entry kept aside
        freshOf(boot, earlierStart, pid, "7"), // a fresh entry whose plan lies beside it
        sideOf("placing", boot, earlierStart, pid, "7"),
    };
    for (const std::vector<std::string>* names : { &stopped, &kept }) {
        for (const std::string& name : *names) {
            ASSERT_TRUE(platform::isTemporaryName(name)) << name;
            testing_support::writeBytes(dir / name, { 'x' });
        }
    }
    fs::last_write_time(dir / longAgo, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));

    std::vector<std::string> found;
    for (const fs::path& leftover : platform::leftoversOf(dir / "file")) {
        found.push_back(leftover.filename().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = stopped;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    ASSERT_TRUE(platform::replaceFile(dir / "file", "new"));
    expected = kept;
    expected.push_back("file");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entryNames(dir.path()), expected);
}

// A listing on one thread meets the jobs that other threads of the program run meanwhile: each
// counts as running for as long as it holds its mark.
TEST(SideName, JobsOnOtherThreadsRunUntilTheyDropTheirMarks)
{
    std::atomic<bool> done { false };
    std::atomic<bool> started { false };
    std::string name;
    std::thread job([&] {
        const platform::JobMark mark;
        name = mark.sideName("file", SideKind::Fresh).string();
        started = true;
        while (!done) {
            const platform::JobMark passing;
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    const auto side = platform::parseSideName(name);
    ASSERT_TRUE(side.has_value());
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(platform::hasStopped(*side, name));
    }
    done = true;
    job.join();
    EXPECT_TRUE(platform::hasStopped(*side, name));
}
