#include "core/files/FreshEntry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/DirListing.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"
#include "testing/FailAtCall.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"

namespace {

using namespace k6200;
using files_test::wide;
using testing_support::entryNames;
using testing_support::readBytes;
using testing_support::writeBytes;
namespace fs = std::filesystem;

std::vector<unsigned char> bytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// The id of a process that has ended.
std::string endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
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
// name, and the listing then shows that one alone.
TEST(FreshEntry, ACrashAtAnyStepLeavesTheOldFolderOrTheNewOne)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    bool killed = true;
    for (int n = 1; killed; ++n) {
        fs::remove_all(target);
        fs::create_directories(target);
        writeBytes(target / "script", bytes("old"));
        killed = testing_support::runKilledAtFileChange(n, [&] {
            FreshEntry fresh(wide(target));
            fresh.makeFolder();
            writeBytes(platform::fsPath(fresh.path()) / "script", bytes("new"));
            fresh.replace();
        });
        const auto script = readBytes(target / "script");
        EXPECT_TRUE(script == bytes("old") || script == bytes("new")) << "change " << n;
        std::vector<DirEntry> listed;
        listValidFolders(listed, wide(dir.path()), L"", L"*");
        ASSERT_EQ(listed.size(), 1u) << "change " << n;
        EXPECT_EQ(listed[0].name, L"P1");
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" }) << "change " << n;
    }
    EXPECT_EQ(readBytes(target / "script"), bytes("new"));
}

namespace {

testing_support::TraceStep asItIs(const testing_support::TracedCall&)
{
    return testing_support::TraceStep::Go;
}

// The exchange of two names fails, as on the data disc's file systems.
testing_support::TraceStep withoutSwap(const testing_support::TracedCall& call)
{
    const bool swap = call.number == SYS_renameat2 && (call.args[4] & RENAME_EXCHANGE) != 0;
    return swap ? testing_support::TraceStep::Fail : testing_support::TraceStep::Go;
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
// after it the job does not say done, as the new one is not known to be on the disc.
TEST(FreshEntry, ASyncThatFailsFailsTheJob)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    const auto isSync = [](const testing_support::TracedCall& call) { return call.number == SYS_fsync; };
    bool failed = true;
    int n = 1;
    for (; failed; ++n) {
        fs::remove_all(target);
        fs::create_directories(target);
        writeBytes(target / "script", bytes("old"));
        const int code = testing_support::runFailingAt(
            n, isSync,
            [&] {
                FreshEntry fresh(wide(target));
                fresh.makeFolder();
                writeBytes(platform::fsPath(fresh.path()) / "script", bytes("new"));
                return fresh.replace();
            },
            failed);
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" }) << "sync " << n;
        if (failed) {
            EXPECT_EQ(code, InterfaceError::Write) << "sync " << n;
            EXPECT_EQ(readBytes(target / "script"), bytes(n < 3 ? "old" : "new")) << "sync " << n;
        }
    }
    EXPECT_EQ(n, 5) << "the file, the fresh folder and the folder it goes into";
}

// Where the file system cannot swap two names, the earlier folder steps aside as "<name>.bck" for the
// fresh one; a crash between the two renames leaves the name free, and the next listing or the next
// write of the name brings the earlier folder back before it clears the crashed job's temporary.
TEST(FreshEntry, AReplacementStoppedBetweenItsRenamesLeavesTheEarlierFolder)
{
    testing_support::TempDir dir;
    const fs::path target = dir / "P1";
    const std::function<void()> clearings[] = {
        [&] {
            std::vector<DirEntry> listed;
            ASSERT_EQ(listValidFolders(listed, wide(dir.path()), L"script", L"*"), InterfaceError::NoError);
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_EQ(listed[0].name, L"P1");
        },
        [&] { FreshEntry again(wide(target)); },
    };
    for (const auto& clear : clearings) {
        fs::remove_all(target);
        fs::create_directories(target / "data");
        writeBytes(target / "script", bytes("old"));
        writeBytes(target / "data" / "Data_00001.bin", bytes("old"));
        bool swapFailed = false;
        const int code = testing_support::runTraced(
            [&] {
                FreshEntry fresh(wide(target));
                fresh.makeFolder();
                writeBytes(platform::fsPath(fresh.path()) / "script", bytes("new"));
                return fresh.replace();
            },
            [&](const testing_support::TracedCall& call) {
                if (withoutSwap(call) == testing_support::TraceStep::Fail) {
                    swapFailed = true;
                    return testing_support::TraceStep::Fail;
                }
                return swapFailed && call.renamedTo() == target.string() ? testing_support::TraceStep::Kill
                                                                         : testing_support::TraceStep::Go;
            });
        ASSERT_EQ(code, -1) << "killed";
        ASSERT_FALSE(fs::exists(target));
        ASSERT_TRUE(fs::exists(dir / "P1.bck"));

        clear();
        EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "P1" });
        EXPECT_EQ(readBytes(target / "script"), bytes("old"));
        EXPECT_EQ(readBytes(target / "data" / "Data_00001.bin"), bytes("old"));
    }
}

// A folder of that form that no crashed replacement left is the user's: it stays, and a replacement
// that swaps the names in one step has no use for it.
TEST(FreshEntry, AFolderNamedAsABackupIsLeftAloneWhereNoReplacementNeedsIt)
{
    testing_support::TempDir dir;
    fs::create_directories(dir / "P1.bck");
    fs::create_directories(dir / "P2.bck");
    fs::create_directories(dir / "P2");
    FreshEntry fresh(wide(dir / "P2"));
    ASSERT_EQ(fresh.makeFolder(), InterfaceError::NoError);
    ASSERT_EQ(fresh.replace(), InterfaceError::NoError);
    std::vector<DirEntry> listed;
    ASSERT_EQ(listValidFolders(listed, wide(dir.path()), L"", L"*"), InterfaceError::NoError);
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "P1.bck", "P2", "P2.bck" }));
}

// What jobs killed part way left in a folder (an export's temporary up to the export's size) goes
// as soon as a job writes into the folder again, whatever it writes.
TEST(FreshEntry, AnEntryMadeInAFolderClearsWhatEndedProcessesLeftThere)
{
    testing_support::TempDir dir;
    const std::string ended = endedProcess();
    const fs::path leftFile = dir / (".a.wav.~replacing-" + ended + "-0");
    const fs::path leftFolder = dir / (".csv export.~replacing-" + ended + "-3");
    writeBytes(leftFile, bytes("half"));
    fs::create_directories(leftFolder);
    writeBytes(leftFolder / "x.csv", bytes("half"));
    FreshEntry fresh(wide(dir / "b.wav"));
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> {});
}
