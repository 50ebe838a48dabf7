/*
 * Runs the copy functions on real files in a temporary folder and judges them by return code,
 * resulting bytes, progress counts and the names left in the folder. Plain and tree copies come
 * first, with a listener that counts bytes or cancels and a FileErrorInfo that keeps a failure.
 * The safe copy follows: its results, the order of its disc calls, and its state after a kill at
 * each file change in turn. The last test sets up by hand the files an interrupted replace can
 * leave and checks what recoverSafeCopy makes of them.
 */
#include "core/files/FileCopy.h"

#include <gtest/gtest.h>

#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"

namespace {

using namespace k6200;
using files_test::RecordingListener;
using files_test::wide;
using files_test::writeFile;
using testing_support::readBytes;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and no
// test relies on files of another.
class FileCopyTest : public ::testing::Test {
protected:
    std::wstring at(const char* name) const { return wide(dir / name); }

    testing_support::TempDir dir;
};

// 3145745 bytes. The odd 17 keep the size off a multiple of 1 MiB, so a copy that loses a short
// last chunk changes the bytes or the count.
constexpr size_t bigFile = 3 * (1 << 20) + 17; // more than one copy chunk

TEST_F(FileCopyTest, CopyFileReportsProgressAndOverwrites)
{
    writeFile(dir / "source", bigFile, 's');
    writeFile(dir / "target", 10, 't');
    RecordingListener listener;
    // The count starts above zero to show that copyFile adds to it and does not set it: it must
    // end at 7 + 3145745 = 3145752, which lets one listener total several copies.
    listener.done = 7;
    FileErrorInfo error;
    EXPECT_EQ(copyFile(at("source"), at("target"), &listener, &error), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "target"), readBytes(dir / "source"));
    EXPECT_EQ(listener.done.load(), 7 + bigFile);
    // The count for the current file has reached the full size by the end, as largestCurrent
    // shows, and is then back at 0, ready for the next file.
    EXPECT_EQ(listener.current.load(), 0u);
    EXPECT_EQ(listener.largestCurrent, bigFile);
    EXPECT_GE(listener.reports, 4);
    EXPECT_FALSE(error.isSet());
}

TEST_F(FileCopyTest, CancelledCopyFailsAndLeavesNoPartialTarget)
{
    writeFile(dir / "source", bigFile);
    RecordingListener listener;
    // The listener asks for the cancel from within its own callback, so the copy has already begun
    // when it must stop and take away what it wrote.
    listener.onStep = [](RecordingListener& l) { l.cancel = true; };
    FileErrorInfo error;
    EXPECT_EQ(copyFile(at("source"), at("target"), &listener, &error), InterfaceError::Write);
    EXPECT_FALSE(fs::exists(dir / "target"));
    // The source name and number are pinned as literals: changing what copyFile records for a
    // failed copy breaks this test.
    EXPECT_EQ(error.source, L"K6200_Fileutils");
    EXPECT_EQ(error.line, 1167);
    EXPECT_EQ(error.path, at("target"));
}

TEST_F(FileCopyTest, ACopyOntoItsOwnSourceLeavesItWhole)
{
    writeFile(dir / "file", bigFile, 's');
    fs::create_directories(dir / "folder/sub");
    writeFile(dir / "folder/sub/inner", 300, 'i');
    const std::vector<unsigned char> file = readBytes(dir / "file");
    EXPECT_EQ(copyFile(at("file"), at("file"), nullptr, nullptr), InterfaceError::NoError);
    // The same file under another spelling. Comparing the two path strings would miss it, and
    // opening the target for writing would then cut the source to nothing.
    EXPECT_EQ(copyFile(at("file"), wide(dir / "folder/../file"), nullptr, nullptr), InterfaceError::NoError);
    EXPECT_EQ(copyEntry(at("file"), at("file"), nullptr, nullptr), InterfaceError::NoError);
    EXPECT_EQ(copyEntry(at("folder"), at("folder"), nullptr, nullptr), InterfaceError::NoError);
    EXPECT_EQ(copyDirectoryTree(at("folder"), at("folder"), nullptr, nullptr), InterfaceError::NoError);
    EXPECT_EQ(copyFileSafely(at("file"), at("file"), nullptr), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "file"), file);
    EXPECT_EQ(fs::file_size(dir / "folder/sub/inner"), 300u);
    // Exactly "file" and "folder" may remain, so a forgotten temporary or backup file raises the
    // count above 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "no leftovers";
    EXPECT_FALSE(fs::exists(dir / "folder/error.orv"));
}

TEST_F(FileCopyTest, FirstFailureStaysRecorded)
{
    FileErrorInfo error;
    EXPECT_EQ(copyFile(at("none"), at("first"), nullptr, &error), InterfaceError::Write);
    // The same error object goes through a second failure and must still name "first": a caller
    // can pass one object through a whole job and read what went wrong first.
    EXPECT_EQ(copyFile(at("none"), at("second"), nullptr, &error), InterfaceError::Write);
    EXPECT_EQ(error.path, at("first"));
    EXPECT_EQ(error.errnoValue, ENOENT);
    EXPECT_EQ(copyFile(at("none"), at("third"), nullptr, nullptr), InterfaceError::Write);
}

TEST_F(FileCopyTest, TreeCopyWithProgress)
{
    fs::create_directories(dir / "src/sub/deeper");
    writeFile(dir / "src/a", 100);
    writeFile(dir / "src/sub/b", 200);
    writeFile(dir / "src/sub/deeper/c", bigFile);
    // The target folder is made beforehand, while its sub folders are left to the copy.
    fs::create_directory(dir / "dst");
    RecordingListener listener;
    EXPECT_EQ(copyDirectoryTree(at("src"), at("dst"), &listener, nullptr), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "dst/sub/deeper/c"), readBytes(dir / "src/sub/deeper/c"));
    EXPECT_EQ(fs::file_size(dir / "dst/a"), 100u);
    EXPECT_EQ(fs::file_size(dir / "dst/sub/b"), 200u);
    // The count runs over the whole tree, not per folder: 100 + 200 + 3145745 = 3146045.
    EXPECT_EQ(listener.done.load(), 300 + bigFile);
}

TEST_F(FileCopyTest, TreeCopyStopsWhenCancelledAndRecordsFailures)
{
    fs::create_directories(dir / "src");
    for (const char* name : { "src/a", "src/b", "src/c" }) {
        writeFile(dir / name, 10);
    }
    fs::create_directory(dir / "dst");
    RecordingListener listener;
    // The cancel comes once some bytes count as done, so the first 10-byte file is finished and
    // the other two are never copied.
    listener.onStep = [](RecordingListener& l) {
        if (l.done > 0) {
            l.cancel = true;
        }
    };
    // A cancelled tree copy returns NoError, unlike a cancelled copyFile, which returns Write. A
    // caller must look at its own cancel flag to tell a stopped copy from a full one.
    EXPECT_EQ(copyDirectoryTree(at("src"), at("dst"), &listener, nullptr), InterfaceError::NoError);
    EXPECT_EQ(listener.done.load(), 10u);
    // Entries are counted, not named, so the test does not depend on the order in which the folder
    // is read.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dst"), fs::directory_iterator()), 1);

    FileErrorInfo error;
    EXPECT_EQ(copyDirectoryTree(at("none"), at("dst"), nullptr, &error), InterfaceError::DirNotCreated);
    EXPECT_EQ(error.line, 890);
    // With a missing source folder the recorded path is still the target's.
    EXPECT_EQ(error.path, at("dst"));

    // A fresh error object is needed, since the one above would keep its first failure. The sub
    // folder stands on both sides, and the tree copy reports that as ItemExists and does not merge
    // the two.
    FileErrorInfo subFolder;
    fs::create_directory(dir / "src/sub");
    fs::create_directory(dir / "dst/sub");
    EXPECT_EQ(copyDirectoryTree(at("src"), at("dst"), nullptr, &subFolder), InterfaceError::ItemExists);
    EXPECT_EQ(subFolder.line, 910);
}

TEST_F(FileCopyTest, SafeCopyReplacesTheTargetAndLeavesNoLeftovers)
{
    writeFile(dir / "new", 50, 'n');
    writeFile(dir / "Orv.cfg", 20, 'o');
    // A stale temporary file from an earlier job must neither stop the copy nor end up in the
    // target; its 3 bytes differ from the 50 of the new file.
    writeFile(dir / "Orv.cfg.tmp", 3, 'x');
    EXPECT_EQ(copyFileSafely(at("new"), at("Orv.cfg"), nullptr), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "Orv.cfg"), readBytes(dir / "new"));
    EXPECT_FALSE(fs::exists(dir / "Orv.cfg.tmp"));
    EXPECT_FALSE(fs::exists(dir / "Orv.cfg.bck"));

    EXPECT_EQ(copyFileSafely(at("new"), at("fresh"), nullptr), InterfaceError::NoError);
    EXPECT_EQ(readBytes(dir / "fresh"), readBytes(dir / "new"));

    EXPECT_EQ(copyFileSafely(at("none"), at("Orv.cfg"), nullptr), InterfaceError::Write);
    EXPECT_EQ(readBytes(dir / "Orv.cfg"), readBytes(dir / "new")) << "a failed replace keeps the old file";
    EXPECT_FALSE(fs::exists(dir / "Orv.cfg.tmp"));
}

// Both routes, into a new name and over an earlier file: the copy is on the disc before it takes
// the name and the name before the copy returns, so a caller may then delete the source.
TEST_F(FileCopyTest, SafeCopyIsOnTheDiscBeforeItsNameAndItsNameBeforeItEnds)
{
    writeFile(dir / "source", bigFile, 'n');
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "where none was");
        fs::remove(dir / "target");
        if (earlier) {
            writeFile(dir / "target", 20, 'o');
        }
        std::vector<testing_support::DiscCall> trace;
        // The recorded calls are what is judged here. The bytes alone would match even if a sync
        // came too late, because reading back does not show what has reached the disc.
        const int code = testing_support::runNotingSyncs(
            [&] { return copyFileSafely(at("source"), at("target"), nullptr); }, trace);
        EXPECT_EQ(code, InterfaceError::NoError);
        EXPECT_EQ(readBytes(dir / "target"), readBytes(dir / "source"));
        EXPECT_EQ(testing_support::durabilityFault(trace, dir / "target"), "");
        EXPECT_EQ(testing_support::entryNames(dir.path()), (std::vector<std::string> { "source", "target" }));
    }
}

// A crash at any step leaves, once recovered as the next start recovers it, the earlier file or
// the new one, or no file where none was: never one cut short.
TEST_F(FileCopyTest, SafeCopyKilledAtAnyStepLeavesTheOldFileOrTheNewOne)
{
    writeFile(dir / "source", bigFile, 'n');
    const auto newBytes = readBytes(dir / "source");
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "where none was");
        bool killed = true;
        // Each pass kills the copy one file change later. When n exceeds the number of changes the
        // copy makes, it runs to its end, killed turns false and the loop stops after that pass.
        for (int n = 1; killed; ++n) {
            // The pass before may have left the old file, the new one or none, so the starting
            // state is set up again each time.
            fs::remove(dir / "target");
            if (earlier) {
                writeFile(dir / "target", 20, 'o');
            }
            killed = testing_support::runKilledAtFileChange(
                n, [&] { copyFileSafely(at("source"), at("target"), nullptr); });
            recoverSafeCopy(at("target"));
            // No file at all is a valid outcome just where none stood before; with an earlier file
            // it would mean lost data.
            if (!fs::exists(dir / "target")) {
                EXPECT_FALSE(earlier) << "change " << n;
                continue;
            }
            const auto left = readBytes(dir / "target");
            EXPECT_TRUE(left == newBytes || (earlier && left == std::vector<unsigned char>(20, 'o')))
                << "change " << n << ": " << left.size() << " bytes";
        }
        // The last pass was not killed, so here the new file is required and the old one no longer
        // accepted.
        EXPECT_EQ(readBytes(dir / "target"), newBytes);
    }
}

TEST_F(FileCopyTest, RecoveryAfterAnInterruptedReplace)
{
    struct Case {
        const char* what;
        // Which of "file", "file.tmp" and "file.bck" exist before the recovery. Each holds one
        // letter, 't', 'n' or 'b', so the content at the end tells which of them took the name.
        bool target, temporary, backup;
        char expected; // the content the target ends with, 0 for none
    };
    // The rows fix an order of preference: a target that exists stays, else the backup returns,
    // else the temporary copy takes the name. In the first row both 'n' and 'b' are there and 'b'
    // wins, so the replace is undone.
    const Case cases[] = {
        { "between the renames", false, true, true, 'b' },
        { "before the backup was made", true, true, false, 't' },
        { "after the new file took the name", true, false, true, 't' },
        { "with only the copy left", false, true, false, 'n' },
        { "with nothing", false, false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "f");
        fs::create_directory(dir / "f");
        if (c.target) {
            writeFile(dir / "f/file", 1, 't');
        }
        if (c.temporary) {
            writeFile(dir / "f/file.tmp", 1, 'n');
        }
        if (c.backup) {
            writeFile(dir / "f/file.bck", 1, 'b');
        }
        recoverSafeCopy(at("f/file"));
        // Both side names must be gone in every row, also where the file they held was not used.
        EXPECT_FALSE(fs::exists(dir / "f/file.tmp"));
        EXPECT_FALSE(fs::exists(dir / "f/file.bck"));
        if (c.expected == 0) {
            EXPECT_FALSE(fs::exists(dir / "f/file"));
        } else {
            EXPECT_EQ(readBytes(dir / "f/file"), std::vector<unsigned char>(1, c.expected));
        }
    }
}

} // namespace
