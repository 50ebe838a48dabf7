/*
 * Checks conversion between wide text and bytes in a code page, with tree node names as a user of
 * it. The language file decides the code page behind LanguageCodePage, so the same byte reads
 * differently once a language is loaded; UTF-8 and a node's own code page do not go through that
 * choice.
 */
#include "core/util/CodePageText.h"
#include "text/format/TreeNodeNameText.h"

#include "core/project/TreeNode.h"
#include "text/lang/tests/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using CodePageTextTest = text_testing::ApplicationTextsTest;

TEST_F(CodePageTextTest, CodePageZeroIsTheLanguageCodePage)
{
    EXPECT_EQ(fromMultiByteText("\xE8", LanguageCodePage), L"è");
    EXPECT_EQ(toCodePageString(L"è").text, "\xE8");

    load(L"[Localization]\nCodePageNum=1250\n");

    EXPECT_EQ(fromMultiByteText("\xE8", LanguageCodePage), L"č");
    EXPECT_EQ(toMultiByteText(L"č", LanguageCodePage), "\xE8");
    NarrowText name = toCodePageString(L"Čep");
    // The literal is split because a hex escape takes in every hex digit after it, and the "e" of
    // "ep" is one.
    EXPECT_EQ(name.text, "\xC8" "ep");
    EXPECT_EQ(name.codePage, 1250u);
}

TEST(CodePageText, Utf8FromAndIntoBoundedBuffers)
{
    EXPECT_EQ(fromUtf8Text("\xC2\xB0"), L"°");

    struct Case {
        size_t size;
        std::string_view written; // including the terminator
    };
    // "aé" needs four bytes with its terminator. At size 3 the cut falls inside the two-byte é and
    // leaves its first byte; the terminator is still written.
    for (const Case& c : std::initializer_list<Case>{
             {10, std::string_view("a\xC3\xA9\0", 4)},
             {4, std::string_view("a\xC3\xA9\0", 4)},
             {3, std::string_view("a\xC3\0", 3)},
             {1, std::string_view("\0", 1)},
         }) {
        // The filler makes a write beyond the terminator visible.
        std::string buffer(10, '#');
        copyUtf8Bounded(L"aé", buffer.data(), c.size);
        EXPECT_EQ(buffer.substr(0, c.written.size()), c.written) << c.size;
        EXPECT_EQ(buffer.substr(c.written.size()), std::string(10 - c.written.size(), '#')) << c.size;
    }

    char untouched = '#';
    // Size 0 leaves no room even for a terminator, so nothing may be written.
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
