/*
 * Pins down word wrapping and path shortening with a measuring function of 10 pixels a character,
 * so that a width of 100 holds exactly 10 characters.
 */
#include "ui/model/TextFit.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide.
int fixedWidth(std::wstring_view line)
{
    return static_cast<int>(line.size()) * 10;
}

} // namespace

TEST(TextFit, WrapsAtBlanksAndKeepsLineBreaks)
{
    struct Case {
        std::wstring text;
        int maxWidth;
        std::wstring wrapped;
    };
    const Case cases[] = {
        { L"short", 100, L"short" },
        { L"one two three four", 100, L"one two\nthree four" },
        { L"one two\nthree four five", 100, L"one two\nthree four\nfive" },
        { L"averyveryverylongword and", 100, L"averyveryverylongword\nand" },
        { L"aaa bbb ccc ddd", 70, L"aaa bbb\nccc ddd" },
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        wrapText(text, c.maxWidth, fixedWidth);
        EXPECT_EQ(text, c.wrapped);
    }
}

TEST(TextFit, PathsLoseTheirLeadingPiecesFirst)
{
    // The result has 17 characters, 170 pixels, so a text that exactly fills the width fits.
    EXPECT_EQ(fitTextToWidth(L"Plant/Machine/Point", 170, fixedWidth), L".../Machine/Point");
    EXPECT_EQ(fitTextToWidth(L"Plant/Machine/Point", 130, fixedWidth), L".../.../Point");
    EXPECT_EQ(fitTextToWidth(L"abcdefghijklmnop", 130, fixedWidth), L"abcdefghij...");
    EXPECT_EQ(fitTextToWidth(L"abcde", 20, fixedWidth), L"abcde");
    EXPECT_EQ(fitTextToWidth(L"abcdefghijklmnop", 5, fixedWidth), L"abcdefghijklmnop");
    EXPECT_EQ(fitTextToWidth(L"", 100, fixedWidth), L"");
}

TEST(TextFit, ShortTextsAreNotCutBelowTheMinimum)
{
    std::wstring text = L"abcdef";
    // Six characters are below the minimum of 7, so the text stays although the predicate refuses
    // it.
    shortenPath(text, [](std::wstring_view t) { return t.size() < 3; }, 7);
    EXPECT_EQ(text, L"abcdef");
    text = L"abcdefg";
    // At 7 characters cutting begins and stops at 4, dots included.
    shortenPath(text, [](std::wstring_view t) { return t.size() <= 4; }, 7);
    EXPECT_EQ(text, L"a...");
}
