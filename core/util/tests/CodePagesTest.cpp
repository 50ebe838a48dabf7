/*
 * Converts text between wide strings and the bytes of a code page, in both directions. The tests
 * cover exact round trips, the system code page as the fallback, replacement of unconvertible
 * input and the end at an embedded NUL. Replacement still counts as success, which the two helpers
 * check on each call.
 */
#include "core/util/CodePages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string toNarrow(std::wstring_view text, uint32_t codePage)
{
    std::string out;
    EXPECT_TRUE(wideToMultiByte(text, codePage, out));
    return out;
}

std::wstring toWide(std::string_view text, uint32_t codePage)
{
    std::wstring out;
    EXPECT_TRUE(multiByteToWide(text, codePage, out));
    return out;
}

} // namespace

TEST(CodePages, RoundTripsThroughTheCodePages)
{
    // Bytes from the code pages' published tables.
    struct Case {
        uint32_t codePage;
        std::wstring_view text;
        std::string_view bytes;
    };
    // A hex escape swallows following hex digits, so the literal is split before a letter such as
    // e.
    for (const Case& c : std::initializer_list<Case>{
             {1252, L"Grüße €…", "Gr\xFC\xDF" "e \x80\x85"},
             {1250, L"Žluťoučký kůň", "\x8El" "u\x9Do" "u\xE8k\xFD k\xF9\xF2"},
             {65001, L"45°", "45\xC2\xB0"},
             {1252, L"", ""},
         }) {
        // Old content must be replaced, even by an empty result.
        std::string narrow = "old";
        EXPECT_TRUE(wideToMultiByte(c.text, c.codePage, narrow));
        EXPECT_EQ(narrow, c.bytes) << c.codePage;

        std::wstring wide = L"old";
        EXPECT_TRUE(multiByteToWide(c.bytes, c.codePage, wide));
        EXPECT_EQ(wide, c.text) << c.codePage;
    }
}

TEST(CodePages, UnknownCodePageConvertsWithTheSystemCodePage)
{
    std::wstring wide;
    // Byte E8 is è in 1252 but č in 1250, so the result shows which page was used.
    EXPECT_TRUE(multiByteToWide("\xE8", 12345, wide));
    EXPECT_EQ(wide, L"è");

    std::string narrow;
    EXPECT_TRUE(wideToMultiByte(L"è", 12345, narrow));
    EXPECT_EQ(narrow, "\xE8");
}

TEST(CodePages, UnconvertibleCharactersAreReplaced)
{
    EXPECT_EQ(toNarrow(L"a日本b", 1252), "a??b");
    EXPECT_EQ(toWide("a\xFF" "b", Utf8CodePage), L"a\uFFFDb");
    // C3 opens a two-byte UTF-8 sequence that the text cuts short.
    EXPECT_EQ(toWide("a\xC3", Utf8CodePage), L"a\uFFFD");
    EXPECT_EQ(toWide("\x81", 1252), L"\uFFFD");
}

TEST(CodePages, TextsEndAtTheirFirstNul)
{
    // The explicit length keeps the NUL and the text behind it inside the view.
    EXPECT_EQ(toWide(std::string_view("ab\0cd", 5), 1252), L"ab");
    EXPECT_EQ(toNarrow(std::wstring_view(L"ab\0cd", 5), 1252), "ab");
}

TEST(CodePages, CodePageZeroIsTheSystemCodePage)
{
    EXPECT_EQ(toWide("\xE8", 0), L"è");
    EXPECT_EQ(toNarrow(L"è", 0), "\xE8");
}
