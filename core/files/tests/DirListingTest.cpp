/*
 * Checks directory listings, their sorting and the cleaning that some of them do while they list,
 * against real files in a temporary tree. The valid-folder and cleaning variants delete what is
 * marked as unfinished, so the tests look at the returned names and also at what is left on disk.
 * A second fixture adds symbolic links that lead out of the listed tree, and runs listing, removal
 * and copying over them to show that the targets stay.
 */
#include "core/files/DirListing.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/FileCopy.h"
#include "core/files/FileRemoval.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/stream/InterfaceError.h"

namespace {

using namespace k6200;
using files_test::wide;
using files_test::writeFile;
using ::testing::UnorderedElementsAre;
namespace fs = std::filesystem;

std::vector<std::wstring> namesOf(const std::vector<DirEntry>& entries)
{
    std::vector<std::wstring> names;
    for (const DirEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

class DirListingTest : public ::testing::Test {
protected:
    std::wstring at(const char* name) const { return wide(dir / name); }
    std::wstring root() const { return wide(dir.path()); }

    testing_support::TempDir dir;
};

TEST_F(DirListingTest, ListsMatchingEntriesWithTheirKindAndSize)
{
    fs::create_directory(dir / "Folder");
    writeFile(dir / "mesh.wex", 12);
    writeFile(dir / "OTHER.WEX", 1);
    writeFile(dir / ".hidden", 1);
    std::vector<DirEntry> entries;
    ASSERT_EQ(listDirectory(entries, root(), L"*"), InterfaceError::NoError);
    // The * pattern takes in the dot file too. The order is left open here, since sorting is a
    // separate step done by sortEntriesByName.
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"Folder", L"mesh.wex", L"OTHER.WEX", L".hidden"));
    const auto mesh
        = std::find_if(entries.begin(), entries.end(), [](const DirEntry& e) { return e.name == L"mesh.wex"; });
    EXPECT_EQ(entrySize(*mesh), 12u);
    EXPECT_FALSE(isDirectoryEntry(*mesh));
    EXPECT_GT(mesh->writeTime.time_since_epoch().count(), 0);

    entries.clear();
    // Patterns ignore case: *.wex finds OTHER.WEX, and folder* below finds Folder.
    listDirectory(entries, root(), L"*.wex");
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"mesh.wex", L"OTHER.WEX"));
    entries.clear();
    listDirectory(entries, root(), L"folder*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(isDirectoryEntry(entries[0]));

    EXPECT_EQ(listDirectory(entries, at("none"), L"*"), InterfaceError::DirNotCreated);
}

TEST_F(DirListingTest, SortByUtf16CodeUnitsKeepsEqualNamesInOrder)
{
    std::vector<DirEntry> entries(5);
    const wchar_t* names[] = { L"b", L"B", L"\U0001F600", L"\uFF01", L"b" };
    // The size field holds the original index, which tells the two entries named b apart after
    // sorting: index 0 must still come before index 4.
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = names[i];
        entries[i].size = i;
    }
    sortEntriesByName(entries);
    // A surrogate pair (D83D ...) sorts before U+FF01, unlike in UTF-32.
    EXPECT_EQ(namesOf(entries), (std::vector<std::wstring> { L"B", L"b", L"b", L"\U0001F600", L"\uFF01" }));
    EXPECT_EQ(entries[1].size, 0u);
    EXPECT_EQ(entries[2].size, 4u);
}

TEST_F(DirListingTest, ValidFoldersDropMarkedAndIncompleteProjects)
{
    for (const char* folder : { "P", "Q", "R" }) {
        fs::create_directory(dir / folder);
    }
    // P holds the required script but also the error.orv marker, Q is complete, R lacks the script
    // and loose is a plain file. Q alone is listed, so the marker outweighs the script.
    writeFile(dir / "P/error.orv", 0);
    writeFile(dir / "P/script", 5);
    writeFile(dir / "Q/script", 5);
    writeFile(dir / "loose", 1);
    std::vector<DirEntry> entries;
    ASSERT_EQ(listValidFolders(entries, root(), L"script", L"*"), InterfaceError::NoError);
    EXPECT_EQ(namesOf(entries), std::vector<std::wstring> { L"Q" });
    // The listing deletes a marked folder from the disk, while one that merely lacks the required
    // file is left out but kept.
    EXPECT_FALSE(fs::exists(dir / "P"));
    EXPECT_TRUE(fs::exists(dir / "R"));

    entries.clear();
    listValidFolders(entries, root(), L"", L"*");
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"Q", L"R"));

    // An entry put in beforehand shows that a failed listing hands back an empty list instead of
    // stale entries.
    entries.push_back(DirEntry {});
    EXPECT_EQ(listValidFolders(entries, at("none"), L"", L"*"), InterfaceError::DirNotCreated);
    EXPECT_TRUE(entries.empty());
}

TEST_F(DirListingTest, CleaningListingsRemoveLeftoversOfInterruptedJobs)
{
    fs::create_directories(dir / "marked");
    writeFile(dir / "marked/error.orv", 0);
    fs::create_directories(dir / "project");
    // The .err suffix marks an unfinished file as error.orv marks an unfinished folder; both go,
    // and their finished neighbours stay.
    writeFile(dir / "Data_00001.bin.err", 3);
    writeFile(dir / "Data_00002.bin", 3);

    std::vector<DirEntry> entries;
    ASSERT_EQ(listAndClean(entries, root(), L"*"), InterfaceError::NoError);
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"project", L"Data_00002.bin"));
    EXPECT_FALSE(fs::exists(dir / "marked"));
    EXPECT_FALSE(fs::exists(dir / "Data_00001.bin.err"));

    // The folder has content and no marker, yet listCleanFiles deletes it: where files alone are
    // expected, a folder counts as a leftover. Calling it on a folder that holds projects would
    // destroy them.
    writeFile(dir / "project/inside", 1);
    writeFile(dir / "log.txt.err", 1);
    entries.clear();
    ASSERT_EQ(listCleanFiles(entries, root(), L"*"), InterfaceError::NoError);
    EXPECT_EQ(namesOf(entries), std::vector<std::wstring> { L"Data_00002.bin" });
    EXPECT_FALSE(fs::exists(dir / "project"));
}

// The data disc's trees must never be followed through a link: a link is deleted as a link and a
// listing neither descends through it nor cleans what it points to.
class SymlinkTest : public DirListingTest {
protected:
    void SetUp() override
    {
        // The outside folder holds what a cleaning pass would delete if it went through a link: a
        // project marked with error.orv and a file ending in .err.
        fs::create_directories(dir / "outside/project");
        writeFile(dir / "outside/precious", 10);
        writeFile(dir / "outside/project/error.orv", 0);
        writeFile(dir / "outside/project/script", 10);
        writeFile(dir / "outside/old.err", 10);
        fs::create_directories(dir / "disc/tree");
        writeFile(dir / "disc/tree/own", 10);
        fs::create_directory_symlink(dir / "outside", dir / "disc/tree/linkedFolder");
        fs::create_symlink(dir / "outside/precious", dir / "disc/tree/linkedFile");
        fs::create_directory_symlink(dir / "outside/project", dir / "disc/linkedProject");
        fs::create_directory_symlink(dir / "outside", dir / "disc/linkedRoot");
    }

    void expectOutsideUntouched()
    {
        EXPECT_TRUE(fs::exists(dir / "outside/precious"));
        EXPECT_TRUE(fs::exists(dir / "outside/project/error.orv"));
        EXPECT_TRUE(fs::exists(dir / "outside/project/script"));
        EXPECT_TRUE(fs::exists(dir / "outside/old.err"));
    }
};

TEST_F(SymlinkTest, RemovingATreeRemovesLinksNotTheirTargets)
{
    files_test::RecordingListener listener;
    EXPECT_EQ(removeDirectoryTree(at("disc/tree"), &listener), InterfaceError::NoError);
    // symlink_status asks about the path itself; fs::exists on the bare path would follow a link
    // and report a dangling one as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "disc/tree")));
    // The 10 bytes are those of own; the links add nothing, though linkedFile leads to a file of
    // 10 bytes.
    EXPECT_EQ(listener.done.load(), 10u);
    expectOutsideUntouched();

    EXPECT_EQ(removeDirectoryTree(at("disc/linkedRoot"), nullptr), InterfaceError::NoError);
    EXPECT_EQ(deletePath(at("disc/linkedProject"), nullptr), InterfaceError::NoError);
    // linkedProject is already gone by now, so this also shows that deleting a missing folder
    // counts as success.
    EXPECT_EQ(deleteFolderSafely(at("disc/linkedProject"), nullptr), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "disc/linkedRoot")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "disc/linkedProject")));
    expectOutsideUntouched();
}

TEST_F(SymlinkTest, FolderOperationsOnALinkLeaveItsTargetAlone)
{
    fs::create_directory_symlink(dir / "outside", dir / "disc/target");
    // Clearing works on a folder's contents, which here would be those of the target, so a link is
    // refused with Write. Deleting can act on the link itself and succeeds.
    EXPECT_EQ(clearDirectoryExcept(at("disc/target"), L"error.orv"), InterfaceError::Write);
    EXPECT_EQ(deleteFolderSafely(at("disc/target"), nullptr), InterfaceError::NoError);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "disc/target")));

    expectOutsideUntouched();
}

TEST_F(SymlinkTest, ListingsNeitherFollowNorCleanThroughLinks)
{
    std::vector<DirEntry> entries;
    ASSERT_EQ(listValidFolders(entries, at("disc"), L"", L"*"), InterfaceError::NoError);
    EXPECT_EQ(namesOf(entries), std::vector<std::wstring> { L"tree" });
    expectOutsideUntouched();

    entries.clear();
    ASSERT_EQ(listAndClean(entries, at("disc"), L"*"), InterfaceError::NoError);
    // This listing does return links, with isSymlink set and isDirectory clear even though both
    // lead to folders. Code that descends by isDirectory therefore stays out of them.
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"tree", L"linkedProject", L"linkedRoot"));
    for (const DirEntry& entry : entries) {
        EXPECT_EQ(entry.isSymlink, entry.name != L"tree");
        EXPECT_EQ(entry.isDirectory, entry.name == L"tree");
    }

    entries.clear();
    ASSERT_EQ(listCleanFiles(entries, at("disc/tree"), L"*"), InterfaceError::NoError);
    // Links count as files here, so linkedFolder escapes the deletion that a real folder would
    // meet.
    EXPECT_THAT(namesOf(entries), UnorderedElementsAre(L"own", L"linkedFolder", L"linkedFile"));
    expectOutsideUntouched();

    // The link's own name decides: link.err is removed as a leftover, while its target old.err
    // stays.
    fs::create_symlink(dir / "outside/old.err", dir / "disc/tree/link.err");
    entries.clear();
    listCleanFiles(entries, at("disc/tree"), L"*");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "disc/tree/link.err")));
    expectOutsideUntouched();
}

TEST_F(SymlinkTest, TreeCopiesSkipLinks)
{
    fs::create_directory(dir / "copy");
    files_test::RecordingListener listener;
    EXPECT_EQ(copyDirectoryTree(at("disc"), at("copy"), &listener, nullptr), InterfaceError::NoError);
    // Again just the 10 bytes of own: following linkedFile or linkedFolder would raise the count
    // and add names to the copy.
    EXPECT_EQ(listener.done.load(), 10u);
    std::vector<std::string> copied;
    for (const auto& item : fs::recursive_directory_iterator(dir / "copy")) {
        copied.push_back(fs::relative(item.path(), dir / "copy").string());
    }
    EXPECT_THAT(copied, UnorderedElementsAre("tree", "tree/own"));
}

} // namespace
