/*
 * Checks the wide-text helpers and the descriptor owner against literal results. The texts are
 * chosen for the edges: runs of separators, blank lines, mixed line breaks, equal sort keys and
 * counts beyond the length. Nothing is shared between the tests.
 */
#include "core/textfile/StringUtils.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/textfile/HandleHolder.h"

using Lines = std::vector<std::wstring>;

TEST(StringUtils, SplitTextDropsEmptyPieces)
{
    struct Case {
        std::wstring text;
        std::wstring separators;
        Lines pieces;
    };
    const Case cases[] = {
        { L",,a,,b,,", L",", { L"a", L"b" } },
        { L"a;b c", L"; ", { L"a", L"b", L"c" } },
        { L",,,", L",", {} },
        { L"", L",", {} },
        { L"abc", L",", { L"abc" } },
    };
    for (const Case& c : cases) {
        // The entry already present shows that the pieces are appended and the list is not
        // cleared.
        Lines list = { L"old" };
        splitText(c.text, c.separators, list);
        Lines expected = { L"old" };
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(list, expected) << "text: " << testing::PrintToString(c.text);
    }
}

TEST(StringUtils, SplitLinesTrimsEveryLine)
{
    Lines list;
    // The pieces are "  one\r", "\ttwo \r", " \r" and "three". The empty line between two line
    // feeds disappears, while the one with a blank and a CR stays as an empty entry.
    splitLines(L"  one\r\n\n\ttwo \r\n \r\nthree", list);
    EXPECT_EQ(list, (Lines { L"one", L"two", L"", L"three" }));
}

TEST(StringUtils, SortIgnoresTheCaseOfAsciiLettersOnlyAndIsStable)
{
    // The three spellings of "alpha" compare equal and must come out in the order given here.
    Lines list = { L"beta", L"Alpha", L"alpha", L"_x", L"Zeta", L"ALPHA" };
    sortStringList(list);
    // Letters compare as lower case, so "_" (0x5F) comes before them, not between "Z" and "a".
    EXPECT_EQ(list, (Lines { L"_x", L"Alpha", L"alpha", L"ALPHA", L"beta", L"Zeta" }));
}

TEST(StringUtils, SmallTextOperations)
{
    // Lower-casing goes beyond ASCII here, unlike in the sort: the first three characters change,
    // U+010C included, and "K" stays.
    std::wstring text = L"\u010cESKY Text";
    lowerFirst(text, 3);
    EXPECT_EQ(text, L"\u010desKY Text");
    text = L"AB";
    lowerFirst(text, 10);
    EXPECT_EQ(text, L"ab");

    EXPECT_EQ(newlinesToSpaces(L"a\nb\r\nc\rd"), L"a b c d");

    for (auto [in, out] :
        { std::pair { L"name.ext", L"name" }, { L".hidden", L".hidden" }, { L"none", L"none" }, { L"a.b.c", L"a" } }) {
        std::wstring name = in;
        cutAtFirstDot(name);
        EXPECT_EQ(name, out);
    }

    std::wstring csv;
    appendCsvInt(csv, 5);
    EXPECT_EQ(csv, L"5");
    appendCsvInt(csv, -7);
    EXPECT_EQ(csv, L"5,-7");

    EXPECT_EQ(lineCount(L""), 1);
    // Two line feeds give 3, because the empty text after the last one counts as a line.
    EXPECT_EQ(lineCount(L"a\nb\n"), 3);
}

TEST(StringUtils, SystemErrorTextIsTrimmed)
{
    std::wstring text = formatSystemError(ENOENT);
    // The wording is the C library's untranslated message, so another message language would fail
    // here.
    EXPECT_EQ(text, L"No such file or directory");
}

TEST(HandleHolder, ClosesOnceAndReportsIt)
{
    // dup gives the holder a descriptor of its own, so closing it leaves standard output open. The
    // second close finds nothing held and returns false.
    HandleHolder holder(::dup(1));
    ASSERT_TRUE(holder.isOpen());
    EXPECT_TRUE(holder.close());
    EXPECT_FALSE(holder.isOpen());
    EXPECT_FALSE(holder.close());
}
