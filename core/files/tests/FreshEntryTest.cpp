#include "core/files/FreshEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>

#include "core/files/DirListing.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"

namespace {

using namespace k6200;
using files_test::endedProcess;
using files_test::TracedDisc;
using files_test::wide;
using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

std::vector<unsigned char> bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// The entries of the folder that listings show, with what their "script" holds.
std::map<std::string, std::string> projects(const fs::path& folder)
{
    std::vector<DirEntry> listed;
    EXPECT_EQ(listValidFolders(listed, wide(folder), L"", L"*"), InterfaceError::NoError);
    std::map<std::string, std::string> found;
    for (const DirEntry& entry : listed) {
        const fs::path path = folder / platform::fsPath(entry.name);
        found[path.filename().string()] = testing_support::readText(path / "script");
    }
    return found;
}

// The folder's entries under side names, with what their "script" holds.
std::map<std::string, std::string> hidden(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const std::string& name : entryNames(folder)) {
        if (name.front() == '.') {
            found[name] = testing_support::readText(folder / name / "script");
        }
    }
    return found;
}

void writeProject(const fs::path& folder, const std::string& script)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    writeBytes(folder / "script", bytes(script));
    writeBytes(folder / "data" / "Data_00001.bin", bytes(script));
}

// A replacement of the project by a folder of the given script.
int replaceProject(const fs::path& target, const std::string& script)
{
    FreshEntry fresh(wide(target));
    fresh.makeFolder();
    writeProject(platform::fsPath(fresh.path()), script);
    return fresh.replace();
}

} // namespace

TEST(FreshEntry, TheEarlierFolderStaysUntilTheNewOneIsWritten)
{
    testing_support::TempDir dir;
    const fs::path target = dir.path() / "export";
    fs::create_directory(target);
    writeBytes(target / "old.csv", bytes("old"));
    {
        FreshEntry fresh(wide(target));
        ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
        writeBytes(platform::fsPath(fresh.path()) / "half.csv", bytes("half"));
        // Not placed: the export failed or was cancelled.
    }
    EXPECT_EQ(readBytes(target / "old.csv"), bytes("old"));
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "export" }) << "the fresh folder is gone";

    FreshEntry fresh(wide(target));
    ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
    writeBytes(platform::fsPath(fresh.path()) / "new.csv", bytes("new"));
    ASSERT_EQ(fresh.replace(), InterfaceError::NoError);
    EXPECT_EQ(entryNames(target), std::vector<std::string> { "new.csv" });
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "export" });

    // A first export has nothing to replace.
    FreshEntry first(wide(dir.path() / "other"));
    ASSERT_EQ(first.makeFolder(), InterfaceError::NoError);
    EXPECT_EQ(first.replace(), InterfaceError::NoError);
    EXPECT_TRUE(fs::is_directory(dir.path() / "other"));
}

TEST(FreshEntry, AFileReplacesTheEarlierOneOrIsAddedOnlyWhereNoneIs)
{
    testing_support::TempDir dir;
    writeBytes(dir / "a.wav", bytes("old"));
    {
        FreshEntry fresh(wide(dir / "a.wav"));
        writeBytes(platform::fsPath(fresh.path()), bytes("half"));
    }
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "a.wav" });
    {
        FreshEntry fresh(wide(dir / "a.wav"));
        writeBytes(platform::fsPath(fresh.path()), bytes("new"));
        EXPECT_EQ(fresh.addNew(), InterfaceError::ItemExists);
        EXPECT_EQ(readBytes(dir / "a.wav"), bytes("old"));
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "a.wav" });
    }
    FreshEntry fresh(wide(dir / "a.wav"));
    writeBytes(platform::fsPath(fresh.path()), bytes("new"));
    EXPECT_EQ(fresh.replace(), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "a.wav"), bytes("new"));
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "a.wav" });
}

// A folder being written is no project of the listings; one that a stopped process left goes at
// the next listing or the next write of its target.
TEST(FreshEntry, ListingsLeaveTemporariesOutAndRemoveThoseLeftBehind)
{
    testing_support::TempDir dir;
    fs::create_directories(dir / "P1");
    const std::string ended = endedProcess();
    const fs::path leftFolder = dir / (".P2.~replacing-" + ended + "-0");
    const fs::path leftFile = dir / (".P3.~replacing-" + ended + "-4");
    fs::create_directories(leftFolder / "data");
    writeBytes(leftFolder / "data" / "Data_00001.bin", bytes("x"));
    writeBytes(leftFile, bytes("x"));
    FreshEntry writing(wide(dir / "P4"));
    ASSERT_EQ(writing.makeFolder(), InterfaceError::NoError);

    std::vector<DirEntry> folders;
    ASSERT_EQ(listValidFolders(folders, wide(dir.path()), L"", L"*"), InterfaceError::NoError);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].name, L"P1");
    std::vector<DirEntry> all;
    ASSERT_EQ(listAndClean(all, wide(dir.path()), L"*"), InterfaceError::NoError);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { fs::path(writing.path()).filename().string(), "P1" }))
        << "this process's own temporary stays";

    fs::create_directories(leftFolder);
    FreshEntry again(wide(dir / "P2"));
    EXPECT_FALSE(fs::exists(leftFolder));
}

// Earlier versions named a temporary by the process id alone. After a restart that id may be this
// very program's, or another process's that started since: what such a job left is still cleared.
TEST(FreshEntry, WhatAJobLeftUnderAnIdThatRunsAgainIsCleared)
{
    testing_support::TempDir dir;
    const pid_t running = ::fork();
    if (running == 0) {
        for (;;) {
            ::pause();
        }
    }
    const fs::path ownLeftover = dir / (".P1.~replacing-" + std::to_string(::getpid()) + "-0");
    const fs::path othersLeftover = dir / (".P2.~replacing-" + std::to_string(running) + "-1");
    for (const fs::path& leftover : { ownLeftover, othersLeftover }) {
        writeProject(leftover, "half");
        // Written before the restart, long before the process of that id started.
        fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    }
    const std::map<std::string, std::string> listed = projects(dir.path());
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> {});
}

TEST(FreshEntry, ANameInUseIsNotTakenAndTheFolderDropsItsTemporary)
{
    testing_support::TempDir dir;
    fs::create_directories(dir / "P1");
    FreshEntry fresh(wide(dir / "P1"));
    ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
    writeBytes(platform::fsPath(fresh.path()) / "script", bytes("copy"));
    EXPECT_EQ(fresh.addNew(), InterfaceError::ItemExists);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" });
    EXPECT_EQ(entryNames(dir / "P1"), std::vector<std::string> {});

    // Names the data disc would change, as makeDirectory refuses them.
    for (const char* name : { " ", "P2.", "P2\t" }) {
        FreshEntry blank(wide(dir / name));
        EXPECT_EQ(blank.makeFolder(), InterfaceError::InvalidName) << name;
        writeBytes(platform::fsPath(blank.path()), bytes("x"));
        EXPECT_EQ(blank.addNew(), InterfaceError::InvalidName) << name;
    }
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" });
}

// A crash at any step of a replacement leaves the earlier folder or the new one under the target's
// name, and the listing then shows that one alone, on a file system that swaps two names in one
// step and on one that cannot. A folder of the user's named as a backup is never touched.
TEST(FreshEntry, ACrashAtAnyStepLeavesTheOldFolderOrTheNewOne)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    writeProject(dir / "P1.bck", "mine");
    for (const bool swaps : { true, false }) {
        SCOPED_TRACE(swaps ? "swapping the names" : "without the swap");
        TracedDisc disc { swaps, 0, files_test::changesFile, testing_support::TraceStep::Kill };
        for (disc.n = 1;; ++disc.n) {
            writeProject(target, "old");
            const auto run = files_test::runOnDisc(disc, target, [&] { return replaceProject(target, "new"); });
            const auto listed = projects(dir.path());
            EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "P1", "P1.bck" })) << "change " << disc.n;
            EXPECT_EQ(listed.at("P1.bck"), "mine") << "change " << disc.n;
            EXPECT_TRUE(listed.at("P1") == "old" || listed.at("P1") == "new") << "change " << disc.n;
            EXPECT_EQ(readBytes(target / "data" / "Data_00001.bin"), bytes(listed.at("P1"))) << "change " << disc.n;
            if (!run.reached) {
                EXPECT_EQ(run.code, InterfaceError::NoError);
                EXPECT_EQ(listed.at("P1"), "new");
                break;
            }
        }
    }
}

namespace {

testing_support::TraceStep asItIs(const testing_support::TracedCall&)
{
    return testing_support::TraceStep::Go;
}

testing_support::TraceStep withoutSwap(const testing_support::TracedCall& call)
{
    return files_test::isSwap(call) ? testing_support::TraceStep::Fail : testing_support::TraceStep::Go;
}

} // namespace

// Whatever a job wrote is on the disc before it takes its name, and the name after, so a disc pulled
// or a power cut once the job says done keeps it; the earlier entry goes only then.
TEST(FreshEntry, AnEntryIsOnTheDiscBeforeItTakesItsNameAndItsNameBeforeTheJobEnds)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    struct Case {
        const char* what;
        bool folder;
        bool earlier;
        bool add;
        bool swap;
    };
    const Case cases[] = {
        { "a folder over an earlier one", true, true, false, true },
        { "a folder over an earlier one without the swap", true, true, false, false },
        { "a folder where none was", true, false, false, true },
        { "a new folder", true, false, true, true },
        { "a file over an earlier one", false, true, false, true },
        { "a file where none was", false, false, false, true },
        { "a new file", false, false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        if (c.earlier && c.folder) {
            fs::create_directories(target / "old");
        } else if (c.earlier) {
            writeBytes(target, bytes("old"));
        }
        std::vector<testing_support::DiscCall> trace;
        const int code = testing_support::runNotingSyncs(
            [&] {
                FreshEntry fresh(wide(target));
                const fs::path written = platform::fsPath(fresh.path());
                if (c.folder) {
                    fresh.makeFolder();
                    fs::create_directories(written / "data" / "inner");
                    writeBytes(written / "script", bytes("new"));
                    writeBytes(written / "data" / "Data_00001.bin", bytes("new"));
                } else {
                    writeBytes(written, bytes("new"));
                }
                return c.add ? fresh.addNew() : fresh.replace();
            },
            trace, c.swap ? asItIs : withoutSwap);
        EXPECT_EQ(code, InterfaceError::NoError);
        EXPECT_EQ(readBytes(c.folder ? target / "script" : target), bytes("new"));
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" });
        EXPECT_EQ(testing_support::durabilityFault(trace, target), "");
    }
}

// A disc that fails to sync fails the job: before the rename the earlier entry stays as it was,
// after it the job does not say done, as the new one is not known to be on the disc, and the
// earlier folder stays, out of the listings' sight, until the job has ended and the new one is
// whole; then the next listing removes it.
TEST(FreshEntry, ASyncThatFailsFailsTheJob)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    // The two files, the two fresh folders, and either the folder after the swap or, without it,
    // the plan, the folder after it, after the earlier folder stepped aside and after the rename.
    for (const auto& [swaps, syncs] : { std::pair { true, 5 }, std::pair { false, 8 } }) {
        SCOPED_TRACE(swaps ? "swapping the names" : "without the swap");
        TracedDisc disc { swaps, 0, files_test::isSync, testing_support::TraceStep::Fail };
        for (disc.n = 1;; ++disc.n) {
            writeProject(target, "old");
            const auto run = files_test::runOnDisc(disc, target, [&] { return replaceProject(target, "new"); });
            if (!run.reached) {
                EXPECT_EQ(disc.n, syncs + 1);
                break;
            }
            SCOPED_TRACE("sync " + std::to_string(disc.n));
            EXPECT_EQ(run.code, InterfaceError::Write);
            EXPECT_EQ(run.renamedBefore, disc.n == syncs);
            EXPECT_EQ(testing_support::readText(target / "script"), run.renamedBefore ? "new" : "old");
            const auto aside = hidden(dir.path());
            if (run.renamedBefore) {
                // The earlier folder, and without the swap the plan that names it.
                ASSERT_EQ(aside.size(), swaps ? 1u : 2u);
                EXPECT_EQ(std::count_if(aside.begin(), aside.end(), [](const auto& entry) { return entry.second == "old"; }), 1);
            } else {
                EXPECT_TRUE(aside.empty());
            }
            EXPECT_EQ(projects(dir.path()), (std::map<std::string, std::string> { { "P1", run.renamedBefore ? "new" : "old" } }));
            EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" });
        }
    }
}

// An earlier folder that the disc will not let go of whole stays out of the listings' sight, beside
// the plan that names it, and goes at a later listing once it can.
TEST(FreshEntry, AnEarlierFolderThatCannotBeRemovedStaysOutOfSight)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    // The removals once the new folder has the name: of the earlier folder with what it holds.
    bool placed = false;
    const auto removes = [&](const testing_support::TracedCall& call) {
        placed = placed || call.renamedTo() == target.string();
        return placed && (call.number == SYS_unlink || call.number == SYS_unlinkat || call.number == SYS_rmdir);
    };
    TracedDisc disc { false, 0, removes, testing_support::TraceStep::Fail };
    for (disc.n = 1;; ++disc.n) {
        writeProject(target, "old");
        placed = false;
        const auto run = files_test::runOnDisc(disc, target, [&] { return replaceProject(target, "new"); });
        EXPECT_EQ(run.code, InterfaceError::NoError) << "removal " << disc.n;
        const auto names = entryNames(dir.path());
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.front() != '.'; }), 1)
            << "removal " << disc.n;
        EXPECT_EQ(projects(dir.path()), (std::map<std::string, std::string> { { "P1", "new" } })) << "removal " << disc.n;
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" }) << "removal " << disc.n;
        if (!run.reached) {
            break;
        }
    }
}

// Where the file system cannot swap two names, the earlier folder steps aside under a side name of
// the job, which no user's folder has and no listing shows; a crash between the two renames leaves
// the name free, and the next listing or the next write of the name gives the earlier folder back.
// A folder of the user's named "<name>.bck" stays as it is throughout.
TEST(FreshEntry, AReplacementStoppedBetweenItsRenamesLeavesTheEarlierFolder)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    writeProject(dir / "P1.bck", "mine");
    const std::function<void()> clearings[] = {
        [&] { EXPECT_EQ(projects(dir.path()).at("P1"), "old"); },
        [&] { FreshEntry again(wide(target)); },
    };
    const auto toTarget = [&](const testing_support::TracedCall& call) { return call.renamedTo() == target.string(); };
    for (const auto& clear : clearings) {
        writeProject(target, "old");
        const auto run = files_test::runOnDisc(
            { false, 1, toTarget, testing_support::TraceStep::Kill }, target, [&] { return replaceProject(target, "new"); });
        ASSERT_TRUE(run.reached);
        ASSERT_FALSE(fs::exists(target));
        EXPECT_EQ(testing_support::readText(dir / "P1.bck" / "script"), "mine");
        EXPECT_EQ(projects(dir.path()).count("P1"), 1u);

        clear();
        EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "P1", "P1.bck" }));
        EXPECT_EQ(readBytes(target / "script"), bytes("old"));
        EXPECT_EQ(readBytes(target / "data" / "Data_00001.bin"), bytes("old"));
        EXPECT_EQ(readBytes(dir / "P1.bck" / "script"), bytes("mine"));
    }
}

// A folder of that form is the user's: it stays, whatever replacement of the name it ends in ran
// or stopped beside it, and is never taken for an earlier folder, not even where the name is missing
// and a stopped job's temporary of that name lies beside it.
TEST(FreshEntry, AFolderNamedAsABackupIsLeftAloneWhereNoReplacementNeedsIt)
{
    testing_support::TempDir dir;
    writeProject(dir / "P1.bck", "mine");
    writeProject(dir / "P2.bck", "mine");
    writeProject(dir / "P2", "old");
    writeProject(dir / (".P1.~replacing-" + endedProcess() + "-0"), "half");
    for (const bool swaps : { true, false }) {
        const auto run = files_test::runOnDisc({ swaps, 0, {}, testing_support::TraceStep::Go }, dir / "P2",
            [&] { return replaceProject(dir / "P2", "new"); });
        EXPECT_EQ(run.code, InterfaceError::NoError);
    }
    EXPECT_EQ(projects(dir.path()),
        (std::map<std::string, std::string> { { "P1.bck", "mine" }, { "P2", "new" }, { "P2.bck", "mine" } }));
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "P1.bck", "P2", "P2.bck" }));
}

// What jobs killed part way left in a folder (an export's temporary up to the export's size) goes
// as soon as a job writes into the folder again, whatever it writes; so does what earlier versions
// left as they removed such a temporary (".err" after its name), and a kill while one is removed
// leaves nothing that outlasts the next job.
TEST(FreshEntry, AnEntryMadeInAFolderClearsWhatEndedProcessesLeftThere)
{
    testing_support::TempDir dir;
    const std::string ended = endedProcess();
    const fs::path leftFile = dir / (".a.wav.~replacing-" + ended + "-0");
    const fs::path leftFolder = dir / (".csv export.~replacing-" + ended + "-3");
    const fs::path beingRemoved = dir / (".c.uff.~replacing-" + ended + "-1.err");
    const auto leave = [&] {
        writeBytes(leftFile, bytes("half"));
        fs::create_directories(leftFolder);
        writeBytes(leftFolder / "x.csv", bytes("half"));
        writeBytes(beingRemoved, bytes("half"));
    };
    leave();
    std::vector<DirEntry> listed;
    ASSERT_EQ(listAndClean(listed, wide(dir.path()), L"*"), InterfaceError::NoError);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> {});

    bool killed = true;
    for (int n = 1; killed; ++n) {
        leave();
        killed = testing_support::runKilledAtFileChange(n, [&] { FreshEntry fresh(wide(dir / "b.wav")); });
        FreshEntry next(wide(dir / "b.wav"));
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> {}) << "change " << n;
    }
}
