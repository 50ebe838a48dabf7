/*
 * Addresses of projects, made of a root and a name, are checked first as plain text and then on a
 * real directory. The first two tests need no disc: they cover the derived paths and the names
 * that are accepted or refused. The last one renames folders and checks after each call which of
 * them exist.
 */
#include "core/project/Project.h"

#include <gtest/gtest.h>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

namespace k6200 {
namespace {

TEST(Project, PathsLieInsideTheProjectFolder)
{
    Project project;
    EXPECT_EQ(project.isOpen, 0);
    // Setting the two fields is enough for all the paths; the folder need not exist and nothing
    // has to be opened.
    project.root = L"/disc/Analyser";
    project.name = L"Pump";
    EXPECT_EQ(project.getPath(), L"/disc/Analyser/Pump");
    EXPECT_EQ(project.getScriptPath(), L"/disc/Analyser/Pump/script");
    EXPECT_EQ(project.getDataFolder(), L"/disc/Analyser/Pump/data");
    EXPECT_EQ(project.getRecordsFolder(), L"/disc/Analyser/Pump/records");
    EXPECT_EQ(project.getRefFolder(), L"/disc/Analyser/Pump/ref");
    EXPECT_EQ(project.getNoticesFolder(), L"/disc/Analyser/Pump/notices");
    EXPECT_EQ(scriptFilePath(L"/disc/Analyser", L"Pump"), L"/disc/Analyser/Pump/script");
}

TEST(Project, NamesThatWouldLeaveTheRootAreNotSafe)
{
    EXPECT_TRUE(isSafeProjectName(L"Pump 1"));
    // A dot within a name is allowed; only "." and ".." as whole names are refused.
    EXPECT_TRUE(isSafeProjectName(L"v1.2"));
    for (const wchar_t* name : { L"", L".", L"..", L"../x", L"a/b", L"a\\b" }) {
        EXPECT_FALSE(isSafeProjectName(name)) << platform::fsPath(name);
    }
    EXPECT_EQ(checkProjectAddress(L"/disc", L"Pump"), 0);
    // An empty name is unsafe too, yet it gives 18 and not 12, so missing parts are told apart
    // from bad names.
    EXPECT_EQ(checkProjectAddress(L"", L"Pump"), 18);
    EXPECT_EQ(checkProjectAddress(L"/disc", L""), 18);
    EXPECT_EQ(checkProjectAddress(L"/disc", L".."), 12);
}

TEST(Project, RenameMovesTheFolderUnlessTheTargetExists)
{
    testing_support::TempDir dir;
    const std::wstring root = platform::widePath(dir.path());
    ASSERT_EQ(makeDirectory(root + L"/A"), 0);
    ASSERT_EQ(makeDirectory(root + L"/B"), 0);
    ASSERT_EQ(createEmptyFile(root + L"/A/script"), 0);

    // B is an empty folder, which a plain POSIX rename would replace, so the 9 must come from a
    // check for the target.
    EXPECT_EQ(renameProjectFolder(root, L"A", L"B"), 9);
    EXPECT_TRUE(pathExists(root + L"/A/script"));
    EXPECT_TRUE(pathExists(root + L"/B"));

    EXPECT_EQ(renameProjectFolder(root, L"A", L"C"), 0);
    EXPECT_FALSE(pathExists(root + L"/A"));
    EXPECT_TRUE(pathExists(root + L"/C/script"));

    EXPECT_EQ(renameProjectFolder(root, L"Missing", L"D"), 24);
    // The refused target leaves C where it was, as the next line confirms.
    EXPECT_EQ(renameProjectFolder(root, L"C", L"../Out"), 12);
    EXPECT_TRUE(pathExists(root + L"/C/script"));
}

} // namespace
} // namespace k6200
