/*
 * Checks that lines are joined with line feeds between them and none at the end, and that null
 * lines and null text get different results.
 */
#include "text/format/LinesText.h"

#include <gtest/gtest.h>

TEST(LinesText, JoinsWithLineFeedsBetween)
{
    std::vector<std::wstring> none;
    std::vector<std::wstring> one{L"only"};
    std::vector<std::wstring> three{L"a", L"", L"c"};

    EXPECT_EQ(linesText(&none), L"");
    EXPECT_EQ(linesText(&one), L"only");
    // The empty middle line still counts, hence two feeds in a row.
    EXPECT_EQ(linesText(&three), L"a\n\nc");
    EXPECT_EQ(linesText(nullptr), L"???");

    std::wstring out = L"old";
    writeLinesText(&one, out);
    EXPECT_EQ(out, L"only");
}

TEST(LinesText, CopiesZeroTerminatedText)
{
    EXPECT_EQ(wideCText(L"abc"), L"abc");
    EXPECT_EQ(wideCText(nullptr), L"");
}
