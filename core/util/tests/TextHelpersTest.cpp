/*
 * Checks the small text helpers in three groups: comparison, bounded copying and formatting, and
 * lenient parsing. The tests share no state; most run a table of inputs with expected results and
 * print the input on failure. The edge cases matter most here: null pointers, buffers that are too
 * short, and text that doesn't parse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/util/TextCompare.h"
#include "core/util/TextFormat.h"
#include "core/util/TextParse.h"

TEST(TextCompare, NullAndEmpty)
{
    EXPECT_TRUE(isEmptyText(nullptr));
    EXPECT_TRUE(isEmptyText(L""));
    EXPECT_FALSE(isEmptyText(L" "));

    EXPECT_TRUE(textEquals(nullptr, nullptr));
    // Null equals only null: an empty text is a different value, although isEmptyText accepts
    // both.
    EXPECT_FALSE(textEquals("", nullptr));
    EXPECT_FALSE(wideTextEquals(nullptr, L""));
    EXPECT_TRUE(wideTextEqualsNoCase(nullptr, nullptr));
    EXPECT_FALSE(wideTextEqualsNoCase(L"a", nullptr));
}

TEST(TextCompare, Equality)
{
    // Each pair is compared twice, so a row such as Motor and MOTOR shows the exact and the
    // case-blind result side by side. The accented rows need case folding beyond ASCII.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool exact;
        bool noCase;
    } cases[] = {
        { L"Motor", L"Motor", true, true },
        { L"Motor", L"MOTOR", false, true },
        { L"Motor", L"Motor ", false, false },
        { L"Motor", L"Moto", false, false },
        { L"Lüfter", L"LÜFTER", false, true },
        { L"Čerpadlo", L"čerpadlo", false, true },
        { L"", L"", true, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wideTextEquals(c.a, c.b), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(wideTextEqualsNoCase(c.a, c.b), c.noCase) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(textEquals("abc", "abc"));
    EXPECT_FALSE(textEquals("abc", "ABC"));
}

TEST(TextFormat, CopyIsBoundedAndTerminated)
{
    char buffer[8];
    // The fill makes bytes that the copy must leave alone recognisable.
    std::memset(buffer, 'x', sizeof buffer);
    // With size 0 there is no room even for the terminator, so nothing may be written.
    copyTextBounded(buffer, 0, "abc");
    EXPECT_EQ(buffer[0], 'x');
    copyTextBounded(buffer, 1, "abc");
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(buffer[1], 'x');
    // The size includes the terminator: 3 leaves room for two characters.
    copyTextBounded(buffer, 3, "abc");
    EXPECT_STREQ(buffer, "ab");
    copyTextBounded(buffer, sizeof buffer, "abc");
    EXPECT_STREQ(buffer, "abc");
}

TEST(TextFormat, FormatsIntoBoundedBuffers)
{
    char narrow[16];
    formatText(narrow, sizeof narrow, "MPX:%x;", 10);
    EXPECT_STREQ(narrow, "MPX:a;");
    // The full text would be Data_00007; six bytes hold its first five characters and the
    // terminator.
    formatText(narrow, 6, "%s_%05d", "Data", 7);
    EXPECT_STREQ(narrow, "Data_");

    wchar_t wide[16];
    formatWideText(wide, 16, L"%s (%d)", std::wstring(L"Kanál"), 3);
    EXPECT_STREQ(wide, L"Kanál (3)");
    // The size counts wide characters, not bytes: 3.14 is cut to three characters and the
    // terminator.
    formatWideText(wide, 4, L"%.2f", 3.14159);
    EXPECT_STREQ(wide, L"3.1");
}

TEST(TextParse, TimeStampNames)
{
    // Six numbers joined by underscores make a time stamp. Blanks or a sign may come before a
    // number but no blank before an underscore, an empty field fails, and whatever follows the
    // sixth number is ignored.
    const std::pair<const wchar_t*, bool> cases[] = {
        { L"24_12_14_08_05_14", true },
        { L"2024_1_2_3_4_5", true },
        { L"24_12_14_08_05_14_extra", true },
        { L"24_12_14_08_05_14x", true },
        { L" 1_ 2_-3_+4_5_6", true },
        { L"24_12_14_08_05", false },
        { L"24-12-14-08-05-14", false },
        { L"24_12_14__05_14", false },
        { L"24 _12_14_08_05_14", false },
        { L"Data_00001", false },
        { L"", false },
    };
    for (auto [text, stamp] : cases) {
        EXPECT_EQ(isTimeStampName(text), stamp) << text;
    }
}

TEST(TextParse, Counts)
{
    // Leading blanks and trailing text are accepted. Negative numbers and text without a number
    // give 0, and a number too large for int stops at 2147483647.
    const std::pair<const wchar_t*, int> cases[] = {
        { L"12", 12 },
        { L"  7 lines", 7 },
        { L"+3", 3 },
        { L"0", 0 },
        { L"-5", 0 },
        { L"", 0 },
        { L"abc", 0 },
        { L"99999999999", 2147483647 },
    };
    for (auto [text, count] : cases) {
        EXPECT_EQ(parseCount(text), count) << text;
    }
}

TEST(TextParse, Floats)
{
    // Parsing stops at the first character that doesn't belong to the number, and a text that
    // doesn't start with one gives 0.
    const std::pair<const wchar_t*, float> cases[] = {
        { L"1.5", 1.5f },
        { L" -2.25 Hz", -2.25f },
        { L"+1e3", 1000.0f },
        { L".5", 0.5f },
        { L"7", 7.0f },
        { L"", 0.0f },
        { L"x1", 0.0f },
    };
    for (auto [text, value] : cases) {
        EXPECT_FLOAT_EQ(parseFloatText(text), value) << text;
    }
}
