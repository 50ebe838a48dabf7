/*
 * Checks the functions that create, measure, rename and delete files and folders, on real files in
 * a temporary folder. The functions under test get wide paths, while std::filesystem looks at the
 * outcome, so a wrong result is not hidden by the code that made it. Within a test the steps build
 * on each other, as a file made or renamed by one call is the input of the next. Several checks
 * pin how a missing file or folder is answered, which differs from function to function.
 */
#include <gtest/gtest.h>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"

namespace {

using namespace k6200;
using files_test::wide;
using files_test::writeFile;
namespace fs = std::filesystem;

// Each test gets a fixture of its own and so an empty folder, which keeps fixed names such as "a"
// or "tree" from clashing between tests.
class FileOpsTest : public ::testing::Test {
protected:
    std::wstring at(const char* name) const { return wide(dir / name); }

    testing_support::TempDir dir;
};

TEST_F(FileOpsTest, MakeDirectoryCodes)
{
    EXPECT_EQ(makeDirectory(at("pump")), InterfaceError::NoError);
    EXPECT_TRUE(fs::is_directory(dir / "pump"));
    EXPECT_EQ(makeDirectory(at("pump")), InterfaceError::ItemExists);
    // A trailing space or dot is refused, not trimmed: "pump" exists by now, so trimming would
    // lead to ItemExists instead.
    EXPECT_EQ(makeDirectory(at("pump ")), InterfaceError::InvalidName);
    EXPECT_EQ(makeDirectory(at("pump.")), InterfaceError::InvalidName);
    EXPECT_EQ(makeDirectory(L""), InterfaceError::InvalidName);
    EXPECT_FALSE(fs::exists(dir / "pump "));
    EXPECT_EQ(makeDirectory(at("missing/pump")), InterfaceError::InvalidPath);

    // Unlike makeDirectory, this accepts a folder that is already there, but not a file under that
    // name.
    EXPECT_TRUE(ensureDirectory(at("pump")));
    EXPECT_TRUE(ensureDirectory(at("fan")));
    EXPECT_TRUE(fs::is_directory(dir / "fan"));
    writeFile(dir / "file", 1);
    EXPECT_FALSE(ensureDirectory(at("file")));
}

TEST_F(FileOpsTest, CreatingFiles)
{
    EXPECT_EQ(createEmptyFile(at("a")), InterfaceError::NoError);
    EXPECT_EQ(createEmptyFile(at("a")), InterfaceError::ItemExists);
    EXPECT_EQ(createEmptyFile(at("b.")), InterfaceError::InvalidName);

    writeFile(dir / "kept", 3);
    // The 3 bytes show that an existing file is left as it is and not emptied by being opened for
    // creation.
    EXPECT_EQ(createFileIfMissing(wide(dir.path()), L"kept"), InterfaceError::NoError);
    EXPECT_EQ(fs::file_size(dir / "kept"), 3u);
    EXPECT_EQ(createFileIfMissing(wide(dir.path()), L"new"), InterfaceError::NoError);
    EXPECT_TRUE(fs::exists(dir / "new"));
    EXPECT_EQ(createFileIfMissing(at("missing"), L"new"), InterfaceError::FileDescriptor);

    FILE* text = openTextFile(at("kept"));
    // An ASSERT, so that a null pointer ends the test before it reaches closeTextFile.
    ASSERT_NE(text, nullptr);
    closeTextFile(text);
    EXPECT_EQ(openTextFile(at("none")), nullptr);
}

TEST_F(FileOpsTest, SizesAndTheFileSizeLimit)
{
    writeFile(dir / "a", 10);
    fs::create_directories(dir / "tree/sub");
    writeFile(dir / "tree/b", 20);
    writeFile(dir / "tree/sub/c", 30);
    // Starting at 5 shows that sizes are added to the total: 5 + 10 + (20 + 30) + 0 for the
    // missing path = 65.
    uint64_t total = 5;
    addPathSize(total, at("a"));
    addPathSize(total, at("tree"));
    addPathSize(total, at("none"));
    EXPECT_EQ(total, 65u);
    EXPECT_EQ(fileSize(at("tree/sub/c")), 30u);
    // A missing file reads as size 0, just like an empty one, so the size cannot tell a caller
    // whether the file exists.
    EXPECT_EQ(fileSize(at("none")), 0u);
    EXPECT_TRUE(existsIn(at("tree"), L"b"));
    EXPECT_TRUE(isExistingFile(at("a")));
    EXPECT_FALSE(isExistingFile(at("tree")));

    fs::create_directories(dir / "empty/sub");
    writeFile(dir / "empty/sub/zero", 0);
    // Empty means without content: a tree with a sub folder and a file of 0 bytes still counts as
    // empty.
    EXPECT_TRUE(isEmptyTree(at("empty")));
    EXPECT_FALSE(isEmptyTree(at("tree")));

    // Sparse files: the sizes are real, the disc space is not used.
    fs::create_directories(dir / "big");
    writeFile(dir / "big/fits", 0);
    // One byte below the limit: 3,999,999,999 fits and 4,000,000,000 does not. The folder is
    // checked before the huge file joins it, as it stops fitting afterwards.
    fs::resize_file(dir / "big/fits", 3'999'999'999);
    EXPECT_TRUE(fitsFileSizeLimit(at("big/fits")));
    EXPECT_TRUE(fitsFileSizeLimit(at("big")));
    writeFile(dir / "big/huge", 0);
    fs::resize_file(dir / "big/huge", 4'000'000'000);
    EXPECT_FALSE(fitsFileSizeLimit(at("big/huge")));
    EXPECT_FALSE(fitsFileSizeLimit(at("big")));
    EXPECT_TRUE(fitsFileSizeLimit(at("none")));

    EXPECT_TRUE(hasFreeSpace(0, at("none/at/all"))) << "an unknown volume counts as roomy";
    // The largest request to which the reserve can be added without wrapping round: the sum is
    // exactly UINT64_MAX, more than a disc can have free.
    EXPECT_FALSE(hasFreeSpace(UINT64_MAX - spaceReserve, wide(dir.path())));
    EXPECT_TRUE(hasSpaceFor(at("empty"), wide(dir.path())));
}

TEST_F(FileOpsTest, DeletingAndRenaming)
{
    EXPECT_EQ(deleteFileIn(at("none"), L"x"), InterfaceError::ValidityError);
    // A missing file counts as deleted, whereas a missing folder, one line up, is an error.
    EXPECT_EQ(deleteFileIn(wide(dir.path()), L"x"), InterfaceError::NoError);
    writeFile(dir / "x", 4);
    EXPECT_EQ(deleteFileIn(wide(dir.path()), L"x"), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(dir / "x"));

    writeFile(dir / "data", 4, 'n');
    // The name with the suffix is already taken by 9 bytes; finding 4 there afterwards proves that
    // the rename replaced the old file.
    writeFile(dir / "data.err", 9, 'o');
    std::wstring renamed;
    EXPECT_EQ(renameWithSuffix(at("data"), renamed, L".err"), InterfaceError::NoError);
    EXPECT_EQ(renamed, at("data.err"));
    EXPECT_EQ(fs::file_size(dir / "data.err"), 4u);
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_EQ(restoreFromErr(at("data")), InterfaceError::NoError);
    EXPECT_EQ(fs::file_size(dir / "data"), 4u);

    files_test::RecordingListener listener;
    EXPECT_EQ(deleteFileViaErr(at("data"), &listener), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "data.err"));
    EXPECT_EQ(listener.done.load(), 4u);
    // Deleting again succeeds although the file is gone, whereas deleteFile below answers Write
    // for a missing file.
    EXPECT_EQ(deleteFileViaErr(at("data"), &listener), InterfaceError::NoError);

    writeFile(dir / "name.tmp", 1);
    EXPECT_EQ(removeSuffixRename(at("name.tmp"), L".tmp"), InterfaceError::NoError);
    EXPECT_TRUE(fs::exists(dir / "name"));
    EXPECT_EQ(deleteFile(at("none"), nullptr), InterfaceError::Write);
}

TEST_F(FileOpsTest, RemovingATreeCountsItsBytesAndStopsOnCancel)
{
    fs::create_directories(dir / "tree/sub");
    for (const char* name : { "tree/a", "tree/b", "tree/sub/c" }) {
        writeFile(dir / name, 100);
    }
    // A read-only file in the tree must not keep the tree from being removed.
    fs::permissions(dir / "tree/a", fs::perms::owner_read);

    files_test::RecordingListener cancelling;
    cancelling.onStep = [](files_test::RecordingListener& l) { l.cancel = true; };
    // A cancelled removal returns NoError with the tree still standing, so the code alone does not
    // say that the folder is gone.
    EXPECT_EQ(removeDirectoryTree(at("tree"), &cancelling), InterfaceError::NoError);
    EXPECT_EQ(cancelling.reports, 1);
    EXPECT_TRUE(fs::exists(dir / "tree"));

    files_test::RecordingListener listener;
    EXPECT_EQ(removeDirectoryTree(at("tree"), &listener), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(dir / "tree"));
    // How much the first run deleted before it stopped is left open; the two runs together must
    // count each of the three 100-byte files once.
    EXPECT_EQ(listener.done.load() + cancelling.done.load(), 300u);
    EXPECT_EQ(removeDirectoryTree(at("tree"), nullptr), InterfaceError::Write);
}

TEST_F(FileOpsTest, ClearingKeepsTheMarkerAndSafeDeleteRemovesTheFolder)
{
    fs::create_directories(dir / "old/sub");
    writeFile(dir / "old/a", 5);
    writeFile(dir / "old/sub/b", 5);
    writeFile(dir / "old/error.orv", 0);
    // Everything but the marker goes, sub folders included. The marker has its own call, after
    // which the folder is empty but still exists.
    EXPECT_EQ(clearDirectoryExcept(at("old"), L"error.orv"), InterfaceError::NoError);
    EXPECT_EQ(deleteErrorMarker(at("old")), InterfaceError::NoError);
    EXPECT_TRUE(fs::is_empty(dir / "old"));

    writeFile(dir / "old/c", 5);
    EXPECT_EQ(deleteFolderSafely(at("old"), nullptr), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(dir / "old"));
    // A folder that is already gone is a success here, while removeDirectoryTree reports Write for
    // it.
    EXPECT_EQ(deleteFolderSafely(at("old"), nullptr), InterfaceError::NoError);
}

} // namespace
