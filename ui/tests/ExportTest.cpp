/*
 * Checks that Screen::uniqueNumberedName returns the lowest number not yet taken in a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FsPath.h"
#include "testing/TempDir.h"
#include "ui/pages/Screen.h"

TEST(UniqueNumberedName, TakesTheFirstFreeNumberAndGrowsPastTwoDigits)
{
    testing_support::TempDir folder;
    const std::wstring path = platform::widePath(folder.path());
    EXPECT_EQ(Screen::uniqueNumberedName(path, L"Pump"), L"Pump01");
    std::filesystem::create_directory(folder.path() / "Pump01");
    std::ofstream(folder.path() / "Pump02").put('x');
    EXPECT_EQ(Screen::uniqueNumberedName(path, L"Pump"), L"Pump03") << "files count as taken too";
    // Fills the numbers from 3 up, padded to two digits below 10; 01 and 02 exist already. After
    // 99 the name simply grows a digit.
    for (int n = 3; n <= 99; ++n) {
        std::filesystem::create_directory(folder.path() / ((n < 10 ? "Pump0" : "Pump") + std::to_string(n)));
    }
    EXPECT_EQ(Screen::uniqueNumberedName(path, L"Pump"), L"Pump100");
}
