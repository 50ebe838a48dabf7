/*
 * Pins the wording of interface error codes, first with the built-in English texts and then with a
 * loaded language section that replaces two of them. Codes without a text of their own, negative
 * ones included, share the wording of Unknown.
 */
#include "core/stream/InterfaceError.h"
#include "text/format/InterfaceErrorText.h"
#include "text/lang/tests/LanguageTestSupport.h"

#include <gtest/gtest.h>

using InterfaceErrorTextTest = text_testing::ApplicationTextsTest;

TEST(InterfaceErrorText, TextOfEveryCode)
{
    struct Case {
        int32_t code;
        std::wstring_view text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {InterfaceError::NoError, L"No Error"},
             {InterfaceError::SystError, L"System Error"},
             {InterfaceError::ItemExists, L"Item exists"},
             {InterfaceError::Unknown, L"Unknown Error"},
             {InterfaceError::DirNotCreated, L"Directory not created"},
             {InterfaceError::NoSpace, L"Not enough space"},
             {InterfaceError::Write, L"Writting error"},
             {InterfaceError::FileDescriptor, L"File could not be opened"},
             {InterfaceError::CompatibilityError, L"Compatibility Error"},
             {InterfaceError::CorruptedData, L"Corrupted Data"},
             {31, L"Unknown Error"},
             {1000, L"Unknown Error"},
             {-1, L"Unknown Error"},
         }) {
        EXPECT_EQ(interfaceErrorText(c.code), c.text) << c.code;
        // Starting from a non-empty string shows that the writing form replaces the old content
        // and does not append to it.
        std::wstring written = L"old";
        writeInterfaceErrorText(c.code, written);
        EXPECT_EQ(written, c.text) << c.code;
    }
}

TEST_F(InterfaceErrorTextTest, UnknownCodesFollowTheLanguage)
{
    load(L"[InterfaceError]\nUnknown=Neznámá chyba\nWrite=Chyba zápisu\n");

    EXPECT_EQ(interfaceErrorText(InterfaceError::Write), L"Chyba zápisu");
    // Count has no wording of its own and falls back to Unknown, so the loaded translation must
    // reach the fallback too.
    EXPECT_EQ(interfaceErrorText(InterfaceError::Count), L"Neznámá chyba");
    // The loaded section has no NoError key, so the built-in English text stays.
    EXPECT_EQ(interfaceErrorText(InterfaceError::NoError), L"No Error");
}
