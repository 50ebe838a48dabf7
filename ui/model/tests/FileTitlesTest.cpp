/*
 * Checks that a folder listing gives sorted file titles, without subfolders or the remains of an
 * interrupted save, and is empty for a missing folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/TempDir.h"
#include "ui/model/FileTitles.h"

TEST(FileTitles, SortedFilesCutAtTheFirstDot)
{
    testing_support::TempDir dir;
    // The last one a save left that was cut short.
    for (const char* name : { "zeta.col", "Alpha.col.cpy", "beta.col", ".Gamma.cfg.~replacing-99999999-0" })
        std::ofstream(dir.path() / name) << "x";
    // Would come first in the list if folders were taken.
    std::filesystem::create_directory(dir.path() / "aaa");
    EXPECT_EQ(listFileTitles(dir.path().wstring()), (std::vector<std::wstring> { L"Alpha", L"beta", L"zeta" }));
    EXPECT_TRUE(listFileTitles((dir.path() / "missing").wstring()).empty());
}
