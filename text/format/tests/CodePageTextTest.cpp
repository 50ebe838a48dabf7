#include "text/format/CodePageText.h"

#include "core/project/TreeNode.h"
#include "text/lang/tests/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using CodePageTextTest = text_testing::ApplicationTextsTest;

TEST(CodePageText, RoundTripsThroughTheCodePages)
{
    // Bytes from the code pages' published tables.
    struct Case {
        uint32_t codePage;
        std::wstring_view text;
        std::string_view bytes;
    };
    for (const Case& c : std::initializer_list<Case>{
             {1252, L"Grüße €…", "Gr\xFC\xDF" "e \x80\x85"},
             {1250, L"Žluťoučký kůň", "\x8El" "u\x9Do" "u\xE8k\xFD k\xF9\xF2"},
             {65001, L"45°", "45\xC2\xB0"},
             {1252, L"", ""},
         }) {
        std::string narrow = "old";
        EXPECT_TRUE(textToMultiByte(c.text, c.codePage, narrow));
        EXPECT_EQ(narrow, c.bytes) << c.codePage;

        std::wstring wide = L"old";
        EXPECT_TRUE(multiByteToText(c.bytes, c.codePage, wide));
        EXPECT_EQ(wide, c.text) << c.codePage;
    }
}

TEST_F(CodePageTextTest, CodePageZeroIsTheLanguageCodePage)
{
    EXPECT_EQ(fromMultiByteText("\xE8", LanguageCodePage), L"è");
    EXPECT_EQ(toCodePageString(L"è").text, "\xE8");

    load(L"[Localization]\nCodePageNum=1250\n");

    EXPECT_EQ(fromMultiByteText("\xE8", LanguageCodePage), L"č");
    EXPECT_EQ(toMultiByteText(L"č", LanguageCodePage), "\xE8");
    NarrowText name = toCodePageString(L"Čep");
    EXPECT_EQ(name.text, "\xC8" "ep");
    EXPECT_EQ(name.codePage, 1250u);
}

TEST(CodePageText, UnknownCodePageConvertsWithTheSystemCodePage)
{
    std::wstring wide;
    EXPECT_TRUE(multiByteToText("\xE8", 12345, wide));
    EXPECT_EQ(wide, L"è");

    std::string narrow;
    EXPECT_TRUE(textToMultiByte(L"è", 12345, narrow));
    EXPECT_EQ(narrow, "\xE8");
}

TEST(CodePageText, UnconvertibleCharactersAreReplaced)
{
    EXPECT_EQ(toMultiByteText(L"a日本b", 1252), "a??b");
    EXPECT_EQ(fromMultiByteText("a\xFF" "b", Utf8CodePage), L"a\uFFFDb");
    EXPECT_EQ(fromMultiByteText("a\xC3", Utf8CodePage), L"a\uFFFD");
    EXPECT_EQ(fromMultiByteText("\x81", 1252), L"\uFFFD");
}

TEST(CodePageText, TextsEndAtTheirFirstNul)
{
    EXPECT_EQ(fromMultiByteText(std::string_view("ab\0cd", 5), 1252), L"ab");
    EXPECT_EQ(toMultiByteText(std::wstring_view(L"ab\0cd", 5), 1252), "ab");
}

TEST(CodePageText, Utf8FromAndIntoBoundedBuffers)
{
    EXPECT_EQ(fromUtf8Text("\xC2\xB0"), L"°");

    struct Case {
        size_t size;
        std::string_view written; // including the terminator
    };
    for (const Case& c : std::initializer_list<Case>{
             {10, std::string_view("a\xC3\xA9\0", 4)},
             {4, std::string_view("a\xC3\xA9\0", 4)},
             {3, std::string_view("a\xC3\0", 3)},
             {1, std::string_view("\0", 1)},
         }) {
        std::string buffer(10, '#');
        copyUtf8Bounded(L"aé", buffer.data(), c.size);
        EXPECT_EQ(buffer.substr(0, c.written.size()), c.written) << c.size;
        EXPECT_EQ(buffer.substr(c.written.size()), std::string(10 - c.written.size(), '#')) << c.size;
    }

    char untouched = '#';
    copyUtf8Bounded(L"aé", &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST(CodePageText, TreeNodeNamesInTheirOwnCodePage)
{
    k6200::TreeNode node;
    node.setName("\xd8\xe1" "dek 3", 1250); // "Řádek 3"
    EXPECT_EQ(treeNodeNameText(&node), L"Řádek 3");
    node.setName("Pump", 0);
    std::wstring text;
    writeTreeNodeNameText(text, &node);
    EXPECT_EQ(text, L"Pump");
    EXPECT_EQ(treeNodeNameText(nullptr), L"???");
}
