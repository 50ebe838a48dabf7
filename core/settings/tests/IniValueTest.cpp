/*
 * Checks how settings values are turned into text and read back. Two families of functions work on
 * the same files: the readIni and writeIni calls, which take section, key and file, and the iniGet
 * and iniSet calls, which take an IniLocation. The fixture writes a small settings file into a
 * temporary folder; its tests then read that file through one family, or write through it and read
 * back. The families follow different rules, for example for flags, so their expectations stand in
 * separate tests.
 */
#include "core/settings/IniValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/settings/IniStream.h"
#include "platform/WideText.h"
#include "testing/TempDir.h"

using testing_support::TempDir;

namespace {

// A settings file holding one section "s" with the given lines.
class IniFile : public testing::Test {
protected:
    void setLines(std::wstring_view lines)
    {
        // The two leading bytes are the byte order mark of UTF-16 little-endian, the encoding of
        // the text behind it. Empty lines still leave a file with the header of section "s".
        std::string bytes = "\xFF\xFE" + platform::toUtf16le(L"[s]\r\n" + std::wstring(lines));
        testing_support::writeBytes(file_, { bytes.begin(), bytes.end() });
    }
    void setValue(std::wstring_view value) { setLines(L"k=" + std::wstring(value) + L"\r\n"); }

    TempDir dir_;
    // Built from dir_, so dir_ has to stay declared above it.
    std::filesystem::path file_ = dir_ / "Orv.cfg";
};

} // namespace

TEST(IniValueText, NumberEncodings)
{
    struct Case {
        std::wstring written;
        std::wstring expected;
    };
    // iniDoubleText keeps up to 32 significant digits and drops trailing zeros, while
    // doubleToStreamText keeps six: 123456789 becomes 1.23457e+008, and 1e6 turns to an exponent
    // where 999999 does not. Exponents have three digits in both. The colour text ignores the top
    // byte, so 0xFFFFFFFF gives three parts of 255.
    const Case cases[] = {
        { iniIntText(-42), L"-42" },
        { iniFloatText(100.0f), L"100.000000" },
        { iniFloatText(-0.1f), L"-0.100000" },
        { iniDoubleText(0.5), L"0.5" },
        { iniDoubleText(2.0), L"2" },
        { iniDoubleText(0.1), L"0.10000000000000000555111512312578" },
        { iniDoubleText(2e-5), L"2.0000000000000001636061078280626e-005" },
        { iniDoubleText(1e300), L"1.0000000000000000525047602552044e+300" },
        { iniDoubleText(-1e40), L"-1.0000000000000000303786028427004e+040" },
        { iniDoubleText(1e20), L"100000000000000000000" },
        { iniBoolText(true), L"on" },
        { iniBoolText(false), L"off" },
        { iniColourText(1u | 2u << 8 | 3u << 16), L"1;2;3" },
        { iniColourText(0xFFFFFFFFu), L"255;255;255" },
        { doubleToStreamText(50.0), L"50" },
        { doubleToStreamText(0.5), L"0.5" },
        { doubleToStreamText(123456789.0), L"1.23457e+008" },
        { doubleToStreamText(1e6), L"1e+006" },
        { doubleToStreamText(999999.0), L"999999" },
        { doubleToStreamText(0.0001), L"0.0001" },
        { doubleToStreamText(0.00001234), L"1.234e-005" },
        { byteToStreamText(255), L"255" },
        { flagToStreamText(true), L"1" },
        { flagToStreamText(false), L"0" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST_F(IniFile, ReadRulesOfTheMainFamily)
{
    struct Case {
        std::wstring value;
        int32_t asInt; // fallback -99
        // The fallback 5 is itself outside the limit, so unreadable text gives 0 here and not 5.
        int32_t asIndex3; // limit 3, fallback 5
        uint32_t asColour; // fallback 1;2;3
        double asDouble; // fallback -99; the float reading is the same number as a float
        int asBool; // 2: the fallback, whichever it is
    };
    const uint32_t fallbackColour = 0x030201;
    // Numbers are read as far as they go: "255;0;128" is 255 as an integer, and as a colour 255 |
    // 128 << 16. A colour needs three parts within 0 to 255. 99999999999 does not fit an int32_t
    // and gives the integer fallback, yet is a valid double.
    const Case cases[] = {
        { L"12abc", 12, 0, fallbackColour, 12, 2 },
        { L"  7", 7, 0, fallbackColour, 7, 2 },
        { L"+2", 2, 2, fallbackColour, 2, 2 },
        { L"-1", -1, 0, fallbackColour, -1, 2 },
        { L"3", 3, 0, fallbackColour, 3, 2 },
        { L"abc", -99, 0, fallbackColour, -99, 2 },
        { L"", -99, 0, fallbackColour, -99, 2 },
        { L"99999999999", -99, 0, fallbackColour, 99999999999.0, 2 },
        { L"255;0;128", 255, 0, 255u | 128u << 16, 255, 2 },
        { L"256;0;0", 256, 0, fallbackColour, 256, 2 },
        { L"1;2", 1, 1, fallbackColour, 1, 2 },
        { L"-1;0;0", -1, 0, fallbackColour, -1, 2 },
        { L"1; 2;3x", 1, 1, 1u | 2u << 8 | 3u << 16, 1, 2 },
        { L"1.5e3", 1, 1, fallbackColour, 1500, 2 },
        { L"-.25", -99, 0, fallbackColour, -0.25, 2 },
        { L"On", -99, 0, fallbackColour, -99, 1 },
        { L"TRUE", -99, 0, fallbackColour, -99, 1 },
        { L"off", -99, 0, fallbackColour, -99, 0 },
        { L"False", -99, 0, fallbackColour, -99, 0 },
        { L"yes", -99, 0, fallbackColour, -99, 2 },
        { L"1", 1, 1, fallbackColour, 1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.value));
        setValue(c.value);
        EXPECT_EQ(readIniInt(L"s", L"k", -99, file_), c.asInt);
        EXPECT_EQ(readIniIndex(L"s", L"k", 5, file_, 3), c.asIndex3);
        EXPECT_EQ(readIniColour(L"s", L"k", fallbackColour, file_), c.asColour);
        EXPECT_EQ(readIniDouble(L"s", L"k", -99, file_), c.asDouble);
        EXPECT_EQ(readIniFloat(L"s", L"k", -99, file_), static_cast<float>(c.asDouble));
        // Reading with both fallbacks shows who decided: equal results come from the text,
        // different ones are the fallbacks themselves and count as 2. The value "1" is such a
        // case, as this family takes words for flags.
        bool flag = readIniBool(L"s", L"k", true, file_);
        bool other = readIniBool(L"s", L"k", false, file_);
        EXPECT_EQ(flag == other ? int(flag) : 2, c.asBool);
    }
}

TEST_F(IniFile, TextsAndMissingKeys)
{
    setLines(L"empty=\r\ntext=  a b  \r\n");
    // readIniText treats an empty value like a missing key, while readIniString hands the empty
    // value back.
    EXPECT_EQ(readIniText(L"s", L"empty", L"fb", file_), L"fb");
    EXPECT_EQ(readIniString(L"s", L"empty", L"fb", file_), L"");
    EXPECT_EQ(readIniText(L"s", L"text", L"fb", file_), L"a b");
    EXPECT_EQ(readIniText(L"s", L"missing", {}, file_), L"");
    EXPECT_EQ(readIniString(L"s", L"missing", L"fb", file_), L"fb");
    // A fallback is held to the limit as well: 5 with limit 3 becomes 0, while 2 is returned as it
    // is.
    EXPECT_EQ(readIniIndex(L"s", L"missing", 5, file_, 3), 0);
    EXPECT_EQ(readIniIndex(L"s", L"missing", 2, file_, 3), 2);
    EXPECT_EQ(readIniBool(L"s", L"missing", true, file_), true);
    EXPECT_EQ(readIniInt(L"s", L"k", 4, {}), 4) << "an unbound store reads fallbacks";
    EXPECT_FALSE(writeIniInt(L"s", L"k", 4, {}));
}

TEST_F(IniFile, LongValuesAreCutToTheReadBuffer)
{
    // A number whose 256th character would change it: the cut keeps 255.
    setValue(std::wstring(255, L'1') + L"x");
    // 255 ones are about 1.1e254, which a double can still hold.
    EXPECT_EQ(readIniDouble(L"s", L"k", 0, file_), std::stod(std::string(255, '1')));
    // Of 2000 characters the first 1023 come back.
    setValue(std::wstring(2000, L'a'));
    EXPECT_EQ(readIniText(L"s", L"k", {}, file_), std::wstring(1023, L'a'));
}

TEST_F(IniFile, WrittenValuesReadBackEqual)
{
    setLines(L"");
    // Includes the ends of the range: DBL_MAX, DBL_MIN and 5e-324, the smallest subnormal. They
    // only survive if the text carries enough digits.
    const double doubles[] = { 0.1, 1.0 / 3, -2e-5, 1e300, DBL_MIN, DBL_MAX, 5e-324, 0.866, 0.00002, -0.0 };
    for (size_t i = 0; i < std::size(doubles); ++i) {
        writeIniDouble(L"doubles", std::to_wstring(i), doubles[i], file_);
    }
    writeIniInt(L"values", L"int", INT32_MIN, file_);
    writeIniFloat(L"values", L"float", 0.3f, file_);
    writeIniBool(L"values", L"flag", false, file_);
    writeIniColour(L"values", L"colour", 0x00804020, file_);
    writeIniString(L"values", L"text", L"K6210 \u010cidlo = 1", file_);

    for (size_t i = 0; i < std::size(doubles); ++i) {
        // The section was written as "doubles", so this also shows that case does not matter. The
        // fallback 42 is not among the values, so a key that is not found cannot pass.
        double read = readIniDouble(L"DOUBLES", std::to_wstring(i), 42, file_);
        EXPECT_EQ(read, doubles[i]);
        // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(doubles[i]));
    }
    EXPECT_EQ(readIniInt(L"Values", L"INT", 0, file_), INT32_MIN);
    EXPECT_EQ(readIniFloat(L"Values", L"Float", 0, file_), 0.3f);
    EXPECT_EQ(readIniBool(L"Values", L"Flag", true, file_), false);
    EXPECT_EQ(readIniColour(L"Values", L"Colour", 0, file_), 0x00804020u);
    EXPECT_EQ(readIniText(L"Values", L"Text", {}, file_), L"K6210 \u010cidlo = 1");
}

TEST_F(IniFile, ReadRulesOfTheStreamFamily)
{
    IniLocation location { file_, L"s" };
    setLines(L"one=1\r\nzero=0\r\ntwo=2\r\nword=true\r\nhalf= 0.5e0x\r\nbig=300\r\nneg=-12abc\r\n");
    EXPECT_EQ(iniGetFlag(location, L"one", false), true);
    EXPECT_EQ(iniGetFlag(location, L"zero", true), false);
    // Only 0 and 1 are flags in this family. With 2 the fallback comes back, whichever it is, and
    // the word "true" is no flag either.
    EXPECT_EQ(iniGetFlag(location, L"two", false), false);
    EXPECT_EQ(iniGetFlag(location, L"two", true), true);
    EXPECT_EQ(iniGetFlag(location, L"word", true), true);
    EXPECT_EQ(iniGetFlag(location, L"missing", true), true);
    // The leading space is skipped and the number ends before the x.
    EXPECT_EQ(iniGetDouble(location, L"half", 7), 0.5);
    EXPECT_EQ(iniGetDouble(location, L"word", 7), 7);
    // Only the low eight bits are kept: 300 gives 44, not the fallback 7.
    EXPECT_EQ(iniGetByte(location, L"big", 7), 300 & 0xFF);
    EXPECT_EQ(iniGetInt(location, L"neg", 7), -12);
    EXPECT_EQ(iniGetInt(location, L"word", 7), 7);
    // Without a fallback to return, the bare parser throws on text that iniGetInt answers with 7.
    EXPECT_THROW(parseIntText(L"x"), std::ios_base::failure);

    iniSetDouble(location, L"d", 50);
    iniSetFlag(location, L"f", true);
    iniSetByte(location, L"b", 200);
    iniSetInt(location, L"i", -3);
    // Read through the other family to see the stored text itself: 50 without decimals.
    EXPECT_EQ(readIniString(L"s", L"d", {}, file_), L"50");
    EXPECT_EQ(iniGetFlag(location, L"f", false), true);
    EXPECT_EQ(iniGetByte(location, L"b", 0), 200);
    EXPECT_EQ(iniGetInt(location, L"i", 0), -3);
}

namespace {

struct CommaDecimal : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
};

} // namespace

TEST_F(IniFile, NumbersIgnoreTheProcessLocale)
{
    // The new locale owns the facet and deletes it, so there is no delete here.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    setLines(L"d=0.25\r\n");
    IniLocation location { file_, L"s" };
    double streamRead = iniGetDouble(location, L"d", 0);
    double mainRead = readIniDouble(L"s", L"d", 0, file_);
    std::wstring written = doubleToStreamText(0.25);
    // The old locale is put back before the checks, so that neither they nor later tests run with
    // the comma.
    std::locale::global(old);
    EXPECT_EQ(streamRead, 0.25);
    EXPECT_EQ(mainRead, 0.25);
    EXPECT_EQ(written, L"0.25");
}
