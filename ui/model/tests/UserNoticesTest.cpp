#include "ui/model/UserNotices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "testing/FileSizeLimit.h"
#include "testing/SyncTrace.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

class UserNoticesTest : public ::testing::Test {
protected:
    UserNoticesTest()
    {
        paths.userNoticesFile = (folder.path() / "data" / "Orvtemplate" / "user_notices.txt").wstring();
        paths.programUserNoticesFile = (folder.path() / "program" / "user_notices.txt").wstring();
        fs::create_directories(folder.path() / "program");
    }

    static void write(const std::wstring& path, const char* bytes) { std::ofstream(platform::fsPath(path), std::ios::binary) << bytes; }

    testing_support::TempDir folder;
    k6200::PathTable paths;
};

} // namespace

TEST_F(UserNoticesTest, TheUsersCopyWinsOverTheProgramsDefaultOnceItExists)
{
    EXPECT_TRUE(usernotices::read(paths).empty());
    write(paths.programUserNoticesFile, "\xEF\xBB\xBF" "Belt worn\r\n\r\nGuard missing\r\n");
    EXPECT_EQ(usernotices::read(paths), (std::vector<std::wstring> { L"Belt worn", L"Guard missing" }));

    ASSERT_TRUE(usernotices::writeText(paths, L"Fan noisy\nOil leak"));
    EXPECT_EQ(usernotices::readText(paths), L"Fan noisy\nOil leak");
    EXPECT_EQ(usernotices::read(paths), (std::vector<std::wstring> { L"Fan noisy", L"Oil leak" }));
    EXPECT_EQ(usernotices::readPath(paths), paths.userNoticesFile);

    // Emptied while a default exists: the copy stays, empty, so the default does not come back.
    ASSERT_TRUE(usernotices::writeText(paths, L""));
    EXPECT_TRUE(fs::exists(platform::fsPath(paths.userNoticesFile)));
    EXPECT_TRUE(usernotices::read(paths).empty());
}

TEST_F(UserNoticesTest, AnEmptiedListRemovesTheUsersFileAndAnUnwritableOneFails)
{
    ASSERT_TRUE(usernotices::writeText(paths, L"Fan noisy"));
    ASSERT_TRUE(usernotices::writeText(paths, L""));
    EXPECT_FALSE(fs::exists(platform::fsPath(paths.userNoticesFile)));

    // A file in the way of the folder.
    write((folder.path() / "blocked").wstring(), "x");
    paths.userNoticesFile = (folder.path() / "blocked" / "user_notices.txt").wstring();
    EXPECT_FALSE(usernotices::writeText(paths, L"Fan noisy"));
}

// A disc too full for the new notices fails the write and keeps the earlier ones.
TEST_F(UserNoticesTest, ANoticesWriteThatFailsKeepsTheEarlierNotices)
{
    ASSERT_TRUE(usernotices::writeText(paths, L"Fan noisy\nOil leak"));
    const std::wstring many(4096, L'x');
    {
        testing_support::FileSizeLimit full(64);
        EXPECT_FALSE(usernotices::writeText(paths, many));
    }
    EXPECT_EQ(usernotices::readText(paths), L"Fan noisy\nOil leak");
}

// The data folder and its template folder, made for the first notices, are on the disc with their
// names before the notices are called saved.
TEST_F(UserNoticesTest, NewFoldersOfTheNoticesAreOnTheDiscWithTheirNames)
{
    std::vector<testing_support::DiscCall> trace;
    ASSERT_EQ(testing_support::runNotingSyncs([this] { return usernotices::writeText(paths, L"Fan noisy") ? 0 : 1; }, trace), 0);
    for (const char* made : { "data", "data/Orvtemplate" }) {
        EXPECT_EQ(testing_support::madeFolderFault(trace, fs::weakly_canonical(folder.path() / made)), "") << made;
    }
}
