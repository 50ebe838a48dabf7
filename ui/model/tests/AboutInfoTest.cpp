#include "ui/model/AboutInfo.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "platform/FsPath.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

TEST(AboutInfo, RowsNameTheProgramFileTimesAndDiscSpaceAndADashWithoutDataDisc)
{
    testing_support::TempDir dir;
    const std::filesystem::path program = dir.path() / "Orv";
    std::ofstream(program) << "program";
    const std::vector<AboutRow> rows = aboutRows(program, {});
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].label, L"Version:");
    EXPECT_EQ(rows[3].label, L"Disc Capacity:");
    EXPECT_NE(rows[3].value.find(L"GB"), std::wstring::npos);
    EXPECT_NE(rows[5].value.find(L"%)"), std::wstring::npos);
    EXPECT_EQ(rows[6].label, L"ORV_DISC Free Space:");
    EXPECT_EQ(rows[6].value, L"-");
    EXPECT_NE(aboutRows(program, platform::widePath(dir.path()))[6].value, L"-");
    const std::time_t installed = fileInstalledTime(program);
    EXPECT_LE(std::abs(installed - std::time(nullptr)), 60);
    EXPECT_EQ(fileInstalledTime(dir.path() / "missing"), 0);
    EXPECT_EQ(aboutRows(dir.path() / "missing", {})[2].value, L"-");
}

// The count the user is told holds once the copies are on the disc: the folder with them is synced
// before it takes its name, and its name before the export ends.
TEST(AboutInfo, LogExportReplacesTheEarlierLogFolderOnceOnTheDiscAndCountsWhatCouldNotBeCopied)
{
    testing_support::TempDir dir;
    const std::filesystem::path logs = dir.path() / "logs";
    const std::filesystem::path disc = dir.path() / "disc";
    std::filesystem::create_directories(logs);
    std::filesystem::create_directories(disc / "log");
    std::ofstream(disc / "log" / "old.txt") << "old";
    std::ofstream(logs / "Orv_(1).txt") << "one";
    std::ofstream(logs / "Orv_(2).txt") << "two";
    std::vector<testing_support::DiscCall> trace;
    const int failed = testing_support::runNotingSyncs(
        [&] { return exportLogFiles(platform::widePath(logs), platform::widePath(disc)); }, trace);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(testing_support::entryNames(disc / "log"), (std::vector<std::string> { "Orv_(1).txt", "Orv_(2).txt" }));
    EXPECT_EQ(testing_support::durabilityFault(trace, disc / "log"), "");

    // A "disc" where no folder can be made: every file counts as not copied.
    std::ofstream(dir.path() / "file") << "not a folder";
    EXPECT_EQ(exportLogFiles(platform::widePath(logs), platform::widePath(dir.path() / "file")), 2);
}
