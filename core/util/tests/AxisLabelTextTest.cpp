/*
 * Checks axis label texts against tables of values: three significant digits, the short axis form,
 * and the labels that depend on a mode.
 */
#include "core/util/AxisLabelText.h"

#include <gtest/gtest.h>

#include <string>

TEST(AxisLabelText, RoundedSignificantAndShortAxisTexts)
{
    struct Case {
        double value;
        const wchar_t* significant3;
        const wchar_t* shortAxis;
    };
    // 99.96 carries into a further digit and gives 100; 1234567 is filled up with zeros instead of
    // taking an exponent.
    const Case cases[] = {
        { 0.0, L"0", L"0" },
        { 0.0123, L"0.0123", L"0.0123" },
        { 0.0567, L"0.0567", L"0.0567" }, // the three-digit text begins with '0'
        { 123.0, L"123", L"123" },
        { 99.96, L"100", L"100" },
        { 567.8, L"568", L"570" }, // begins with '5': two digits
        { -567.8, L"-568", L"-568" }, // a sign keeps three digits
        { 31500.0, L"31500", L"31500" },
        { 63.0957, L"63.1", L"63" },
        { 1234567.0, L"1230000", L"1230000" },
    };
    for (const Case& c : cases) {
        std::wstring text;
        roundedSignificantText(text, c.value, 3);
        EXPECT_EQ(text, c.significant3) << c.value;
        // Reuses the string from the call above, so the function has to replace its contents, not
        // append.
        writeShortAxisValueText(text, c.value);
        EXPECT_EQ(text, c.shortAxis) << c.value;
    }
}

TEST(AxisLabelText, AxisLabelsOfOddModesArePreferredNumbers)
{
    struct Case {
        double value;
        int mode;
        const wchar_t* label;
    };
    // In mode 3, 12699.2 goes to 12500 rather than 16000, and 1.19 to 1.25 rather than 1. Modes 12
    // and 24 are even, so 22303 gives 22300, although the nearest R80 number is 22400.
    const Case cases[] = {
        { 16000.0, 1, L"16000" },
        { 12699.2, 3, L"12500" },
        { 1.19, 3, L"1.25" },
        { 0.0316, 6, L"0.0316" }, // even mode: short axis text, not the preferred 0.0315
        { 21983.3, 12, L"22000" },
        { 22303.0, 24, L"22300" },
    };
    for (const Case& c : cases) {
        std::wstring text;
        writeAxisLabelText(text, c.value, c.mode);
        EXPECT_EQ(text, c.label) << c.value << " mode " << c.mode;
    }
}
