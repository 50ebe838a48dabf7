/*
 * Checks two independent helpers: the conversion between 24-hour and 12-hour time, and the listing
 * of a folder's files by title.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/TempDir.h"
#include "ui/model/FileTitles.h"
#include "ui/model/TwelveHourClock.h"

TEST(TwelveHourClock, ConvertsBothWays)
{
    struct Case {
        int hour24;
        int hour12;
        bool pm;
    };
    const Case cases[] = { { 0, 12, false }, { 1, 1, false }, { 11, 11, false }, { 12, 12, true }, { 13, 1, true },
        { 23, 11, true } };
    for (const Case& c : cases) {
        const Hour12 h = hourTo12(c.hour24);
        EXPECT_EQ(h.hour, c.hour12) << c.hour24;
        EXPECT_EQ(h.pm, c.pm) << c.hour24;
        EXPECT_EQ(hourFrom12(h), c.hour24);
    }
    // Hours out of range are limited, not wrapped: 30 gives 11 as 23 does, and below, 0 counts as
    // 1 and 15 pm as 12 pm, which is noon.
    EXPECT_EQ(hourTo12(30).hour, 11);
    EXPECT_EQ(hourFrom12({ 0, false }), 1);
    EXPECT_EQ(hourFrom12({ 15, true }), 12);
}

TEST(FileTitles, SortedFilesCutAtTheFirstDot)
{
    testing_support::TempDir dir;
    for (const char* name : { "zeta.col", "Alpha.col.cpy", "beta.col" })
        std::ofstream(dir.path() / name) << "x";
    // A folder must stay out of the list; by its name it would come first.
    std::filesystem::create_directory(dir.path() / "aaa");
    EXPECT_EQ(listFileTitles(dir.path().wstring()), (std::vector<std::wstring> { L"Alpha", L"beta", L"zeta" }));
    // A missing folder gives an empty list, not an exception.
    EXPECT_TRUE(listFileTitles((dir.path() / "missing").wstring()).empty());
}
