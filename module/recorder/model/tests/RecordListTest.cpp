/*
 * Checks the record list against real folders in a temporary directory, and the menu rule against
 * a table of selections. The folder tests make records with createRecord, add or age files by
 * hand, and compare what listRecords returns and what it leaves on the disc.
 */
#include "module/recorder/model/RecordList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/records/RecordFolder.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

using namespace recordlist;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const char* text = "x")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Reads the time by the same two calls as the list, so that the comparison is exact to the tick.
int64_t modified(const fs::path& file)
{
    return fileTimeTicks(fileModifiedTime(file));
}

} // namespace

TEST(RecordList, ListsRecordsByNameWithTheirTimesAndNotices)
{
    testing_support::TempDir folder;
    const std::wstring root = platform::widePath(folder.path());
    // Made in reverse order, so that a list in order of creation would fail the check on names.
    ASSERT_EQ(k6200::createRecord(root, L"b_run"), 0);
    ASSERT_EQ(k6200::createRecord(root, L"a_run"), 0);
    writeFile(folder / "a_run" / "data");
    writeFile(folder / "a_run" / "notices.txt", "{}");
    // Both headers are set two days back. The data file of a_run stays new, so its time can't be
    // mistaken for the header's.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(folder / "b_run" / "header", old);
    fs::last_write_time(folder / "a_run" / "header", old);
    // Two kinds of leftovers, a folder holding an error.orv and a plain file ending in .err; both
    // must be gone from the list and from the disc.
    writeFile(folder / "unfinished" / "error.orv");
    writeFile(folder / "gone.err");

    const std::vector<Entry> entries = listRecords(root);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, L"a_run");
    EXPECT_TRUE(entries[0].hasNotices);
    // The data's time wins over the header's.
    EXPECT_EQ(entries[0].time, modified(folder / "a_run" / "data"));
    EXPECT_EQ(entries[1].name, L"b_run");
    EXPECT_FALSE(entries[1].hasNotices);
    EXPECT_EQ(entries[1].time, modified(folder / "b_run" / "header"));
    EXPECT_FALSE(fs::exists(folder / "unfinished"));
    EXPECT_FALSE(fs::exists(folder / "gone.err"));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(listRecords(platform::widePath(folder / "missing")).empty());
}

// A folder name that is no UTF-8 reads with a replacement character for each bad byte, three
// bytes each when the name is spelt back: 90 such bytes give a path the system refuses as too long.
TEST(RecordList, ListsAFolderWhoseNameCannotBeSpeltBack)
{
    testing_support::TempDir folder;
    const std::wstring root = platform::widePath(folder.path());
    ASSERT_EQ(k6200::createRecord(root, L"a_run"), 0);
    // Spelt back, the 90 bytes become 270, more than the 255 bytes that common file systems allow
    // for one name.
    fs::create_directories(folder / ("run" + std::string(90, '\xB7')));

    std::vector<Entry> entries;
    ASSERT_NO_THROW(entries = listRecords(root));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, L"a_run");
    // The name itself is not compared; what counts is that the entry is listed and has no notices.
    EXPECT_FALSE(entries[1].hasNotices);
}

TEST(RecordList, MenuItemsFollowTheSelection)
{
    struct Case {
        Selection selection;
        std::vector<int32_t> enabled;
    };
    const std::vector<int32_t> all { New, Copy, Rename, Delete, ClearData, Notices, Export, ExportToWav, ExportToWavSettings };
    const Case cases[] = {
        { { false, false, false }, { New, ExportToWavSettings } },
        { { true, false, false }, { New, Copy, Rename, Delete, Notices, Export, ExportToWavSettings } },
        { { true, true, false }, { New, Delete, Export, ExportToWavSettings } },
        { { true, true, true }, { New, Delete, ClearData, Export, ExportToWav, ExportToWavSettings } },
    };
    for (const Case& c : cases) {
        std::vector<int32_t> enabled;
        for (int32_t id : all) {
            // Ids are gathered in the order of the list above, so the expected lists of the table
            // must keep that order too.
            if (menuItemEnabled(id, c.selection)) {
                enabled.push_back(id);
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.selection.hasRecords << c.selection.anyChecked << c.selection.hasData;
    }
}
