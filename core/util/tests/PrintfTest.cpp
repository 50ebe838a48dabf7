#include "core/util/Printf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The values reach the printf engine with the type printf would see: the size and signedness of
// an integer decide what %x and %u print.
TEST(Printf, IntegersKeepTheirSizeAndSignedness)
{
    EXPECT_EQ(printfText("%x", -1), "ffffffff");
    EXPECT_EQ(printfText("%x", int64_t { -1 }), "ffffffffffffffff");
    EXPECT_EQ(printfText("%u", uint8_t { 200 }), "200");
    EXPECT_EQ(printfText("%d", int16_t { -5 }), "-5");
    EXPECT_EQ(printfText("%lu", std::size_t { 1 } << 40), "1099511627776");
    EXPECT_EQ(printfText("%u", 4000000000u), "4000000000");
    EXPECT_EQ(printfText("%d %d", true, false), "1 0");
    EXPECT_EQ(printfText(L"%08X", 0xBEEFu), L"0000BEEF");
}

TEST(Printf, CharactersTextsAndNumbersInBothWidths)
{
    EXPECT_EQ(printfText("%c%c", 'o', 'k'), "ok");
    EXPECT_EQ(printfText(L"%c%c", L'\u00e4', 'b'), L"\u00e4b");
    EXPECT_EQ(printfText("%d", 'A'), "65");
    const std::wstring name = L"Pump 3";
    EXPECT_EQ(printfText(L"[%s] [%s] [%s]", name, std::wstring_view(L"de"), L"x"), L"[Pump 3] [de] [x]");
    EXPECT_EQ(printfText("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(printfText("%.2f %g %.1f", 2.345f, 0.5, 1.75L), "2.35 0.5 1.8");
    EXPECT_EQ(printfText(L"%*d|%-4s|", 5, 42, L"ab"), L"   42|ab  |");
    EXPECT_EQ(printfText("%p", reinterpret_cast<const void*>(0x1234)), "0x1234");
    EXPECT_EQ(printfText("100%%"), "100%");
}

// Formats come from language files and settings: one that does not fit its values is an error
// the caller can catch, never a read past the values.
TEST(Printf, AFormatThatDoesNotFitItsValuesThrows)
{
    EXPECT_THROW(printfText("%d %d", 1), std::runtime_error);
    EXPECT_THROW(printfText(L"%s %s %s", L"a"), std::runtime_error);
}

// The cut form fills what fits, also past its inline buffer and with more values than it keeps
// inline.
TEST(Printf, CutFormKeepsTheStartThatFits)
{
    char small[4];
    EXPECT_EQ(std::string_view(small, printfCut(small, "C%04d", 7)), "C000");
    char large[2000];
    const std::string long_text(1500, 'x');
    EXPECT_EQ(std::string_view(large, printfCut(large, "<%s>", long_text)), "<" + long_text + ">");
    EXPECT_EQ(std::string_view(large, printfCut(large, "%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8,
                                          9, 0, 1, 2, 3, 4, 5, 6, 7, 8)),
        "123456789012345678");
}
