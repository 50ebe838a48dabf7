/*
 * Pins how numbers become text: digits, decimals and exponents in numberText, and the forms built
 * for dialogs, phases, frequencies and speeds. Unavailable values show as a dash, while null
 * pointers mostly show as question marks, and the tests keep these two cases apart. Plain TEST
 * cases need no settings; those on NumberTextTest change precision, units or phase range through
 * the fixture before formatting.
 */
#include "core/util/Printf.h"
#include "text/format/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/units/Unit.h"
#include "text/format/FixedNumberText.h"
#include "text/format/tests/ValueTextTest.h"

using NumberTextTest = text_testing::ValueTextTest;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(NumberText, DigitsDecimalsAndExponents)
{
    struct Case {
        double value;
        // Significant digits wanted. Whole digits are not cut below the exponent range: 1234.5678
        // gives 1235 with 3 digits and 1234.6 with 5.
        int digits;
        // Drops trailing zeros after the decimal point, so 0.500 becomes 0.5 and 0.000 becomes 0.
        bool trim;
        // Lets small values use an exponent. Without it 0.0001234 is rounded away to 0.000; with
        // it the text is 123e-06.
        bool smallExponent;
        // Adds decimals for the zeros that follow the point, so 0.0123 keeps three significant
        // digits instead of ending as 0.012.
        bool extraDecimals;
        const wchar_t* text;
    };
    // Exponents are multiples of three, and the mantissa has one to three whole digits: 12345678
    // reads 12.3e+06, not 1.23e+07. The large values of the table show this without a flag, the
    // small ones need smallExponent. A digit count of -5 is accepted and raised to the lowest
    // allowed one.
    const Case cases[] = {
        { 1234.5678, 3, false, false, false, L"1235" },
        { 1234.5678, 5, false, false, false, L"1234.6" },
        { 12345678, 3, false, false, false, L"12.3e+06" },
        { 123456789, 3, false, false, false, L"123e+06" },
        { 1234567890, 3, false, false, false, L"1.23e+09" },
        { 1234567890, 3, true, false, false, L"1.23e+09" },
        { 10000000, 3, true, false, false, L"10e+06" },
        { 0.5, 3, false, false, false, L"0.500" },
        { 0.5, 3, true, false, false, L"0.5" },
        { -0.5, 3, false, false, false, L"-0.500" },
        { 0.0123, 3, false, false, false, L"0.012" },
        { 0.0123, 3, false, false, true, L"0.0123" },
        { 0.001234, 3, false, false, true, L"0.00123" },
        { 0.001234, 3, false, false, false, L"0.001" },
        { 0.0001234, 3, false, false, false, L"0.000" },
        { 0.0001234, 3, true, false, false, L"0" },
        { 0.0001234, 3, false, true, false, L"123e-06" },
        { 0.00001234, 3, false, true, false, L"12.3e-06" },
        { 0.000001234, 3, false, true, false, L"1.23e-06" },
        { 0.0000001234, 3, false, true, false, L"123e-09" },
        { -0.0000015, 3, true, true, false, L"-1.5e-06" },
        { 0.0, 3, false, false, false, L"0.000" },
        { 0.0, 3, true, false, false, L"0" },
        { 999.96, 3, false, false, false, L"1000" }, // decided before rounding
        { 1234.5678, 40, false, false, false, L"1234.5678000000000" }, // clamped to 17 digits
        { 1234.5678, -5, false, false, false, L"1235" },
        { static_cast<double>(FLT_MAX) * 0.999, 3, false, false, false, L"340e+36" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value, c.digits, c.trim, c.smallExponent, c.extraDecimals), c.text)
            << c.value << " digits " << c.digits;
    }
}

TEST(NumberText, UnavailableValuesShowAsAbsent)
{
    // Both the double and the float maximum mark a value as unavailable, as do infinities and NaN.
    // The float maximum is tested after widening to double, which keeps it exact.
    for (double value : { DBL_MAX, -DBL_MAX, static_cast<double>(FLT_MAX), inf, -inf, notANumber }) {
        EXPECT_EQ(numberText(value, 3, false, true, true), L"-") << value;
    }
    for (double value : { DBL_MAX, static_cast<double>(FLT_MAX), inf, -inf, notANumber }) {
        EXPECT_EQ(fixed2Text(value), L"-") << value;
        EXPECT_EQ(fixed3Text(value), L"-") << value;
        EXPECT_EQ(fixed3TrimmedText(value), L"-") << value;
        EXPECT_EQ(coarseNumberText(value), L"-") << value;
        EXPECT_EQ(phaseText(value), L"-") << value;
        EXPECT_EQ(positiveNumberText(value), L"-") << value;
    }
}

TEST(NumberText, JustBelowTheFloatMarkerIsANumber)
{
    // The nearest double under the marker must still print as a number, so the comparison may not
    // use a tolerance.
    const double below = std::nextafter(static_cast<double>(FLT_MAX), 0.0);
    EXPECT_EQ(numberText(below, 3, false, false, false), L"340e+36");
    // Twice the marker is still finite as a double and prints in full, which shows that fixed3Text
    // does not treat everything above FLT_MAX as absent.
    EXPECT_EQ(fixed3Text(static_cast<double>(FLT_MAX) * 2), printfText(L"%.3f", static_cast<double>(FLT_MAX) * 2));
}

TEST_F(NumberTextTest, PrecisionSettingsChooseTheDigits)
{
    // Three different values, so that a function reading the wrong precision setting fails:
    // 3.14159 gives 3.142 with 4 digits and 3.1 with 2.
    settings().precisionStatus = 4;
    settings().precisionGraph = 2;
    settings().precisionParams = 5;
    EXPECT_EQ(statusValueText(3.14159), L"3.142");
    EXPECT_EQ(statusValueText(0.00002), L"0.0000");
    EXPECT_EQ(graphValueText(3.14159), L"3.1");
    // graphNumberText uses an exponent for small values even while smallNumVisible is off;
    // statusValueText waits for that setting.
    EXPECT_EQ(graphNumberText(0.00002), L"20e-06");
    const double value = 2.5;
    // Five digits are set, yet the text is 2.5, since parameter values drop their trailing zeros.
    EXPECT_EQ(paramValueText(&value), L"2.5");
    EXPECT_EQ(paramValueText(nullptr), L"???");

    settings().smallNumVisible = true;
    // Four digits apply to the mantissa, so 20 gets two decimals.
    EXPECT_EQ(statusValueText(0.00002), L"20.00e-06");

    // A precision from a damaged settings file is clamped rather than trusted.
    settings().precisionStatus = 1000000;
    // Clamped to 17 digits: one before the point and 16 after it.
    EXPECT_EQ(statusValueText(1.0), L"1.0000000000000000");
    settings().precisionStatus = -3;
    EXPECT_EQ(statusValueText(1.0), L"1");
}

TEST_F(NumberTextTest, BoundValuesOfTheDialogs)
{
    const float fifth = 0.2f;
    const float minutes = 0.0f;
    // An angle of 400 stands for undefined and shows as a word, while an ordinary negative angle
    // keeps its sign.
    const float undefinedAngle = 400.0f;
    const float angle = -45.0f;
    const double zero = 0.0;
    const double frequency = 25.0;
    const double negative = -1.0;
    const double positive = 2.5;
    EXPECT_EQ(floatText(&fifth), L"0.2");
    EXPECT_EQ(doubleText(&frequency), L"25");
    EXPECT_EQ(floatText(nullptr), L"???");
    // A required time of zero means that there is no time limit, so the words replace the number.
    EXPECT_EQ(requiredTimeText(&minutes), L"manually stopped");
    EXPECT_EQ(requiredTimeText(&fifth), L"0.2");
    EXPECT_EQ(angleOrUndefText(&undefinedAngle), L"undef");
    EXPECT_EQ(angleOrUndefText(&angle), L"-45");
    EXPECT_EQ(angleOrUndefText(nullptr), L"???");
    EXPECT_EQ(phaseShiftFrequencyText(&zero), L"speed");
    EXPECT_EQ(phaseShiftFrequencyText(&frequency), L"25");
    EXPECT_EQ(phaseShiftFrequencyText(nullptr), L"???");
    // Zero and negative values count as absent here and get the dash; a null pointer still gets
    // the question marks.
    EXPECT_EQ(positiveNumberText(0.0), L"-");
    EXPECT_EQ(positiveNumberPtrText(&negative), L"-");
    EXPECT_EQ(positiveNumberPtrText(&positive), L"2.5");
    EXPECT_EQ(positiveNumberPtrText(nullptr), L"???");

    EXPECT_EQ(overLimitText(12.5, L" mm/s"), L"over 12.5 mm/s");
    // Without a positive limit there is nothing to exceed, so the text is empty. A null unit also
    // gives an empty text, even with a valid limit.
    EXPECT_EQ(overLimitText(0.0, L" mm/s"), L"");
    EXPECT_EQ(overLimitText(-1.0, L" mm/s"), L"");
    EXPECT_EQ(overLimitText(12.5, nullptr), L"");
}

TEST_F(NumberTextTest, DisplayUnitsScaleFrequenciesAndSpeeds)
{
    const float band = 25.0f;
    const float zero = 0.0f;
    const float fine = 12.34f;
    const uint32_t whole = 400;
    std::wstring text;
    // The last argument decides how a zero band limit reads: none when false, the digit 0 when
    // true.
    writeBandFrequencyValueText(text, 0.0, false);
    EXPECT_EQ(text, L"none");
    writeBandFrequencyValueText(text, 0.0, true);
    EXPECT_EQ(text, L"0");
    EXPECT_EQ(bandFrequencyText(&band, false), L"25");
    EXPECT_EQ(bandFrequencyText(&fine, false), L"12.3");
    EXPECT_EQ(bandFrequencyText(&zero, false), L"none");
    EXPECT_EQ(bandFrequencyUnitText(&band), L"25Hz");
    EXPECT_EQ(bandFrequencyUnitText(nullptr), L"???Hz");
    EXPECT_EQ(frequencyIntText(&whole), L"400");
    EXPECT_EQ(frequencyText(50.0, 3, true), L"50");

    // Values stay in Hz, and only the text is scaled by 60: 25 Hz reads as 1500CPM, and a speed of
    // 25 as 1500.
    settings().frequencyUnit = k6200::UnitCpm;
    settings().speedUnit = k6200::UnitRpm;
    EXPECT_EQ(bandFrequencyUnitText(&band), L"1500CPM");
    EXPECT_EQ(frequencyIntText(&whole), L"24000");
    EXPECT_EQ(frequencyText(50.0, 3, true), L"3000");
    EXPECT_EQ(speedText(25.0, 3, true), L"1500");
    // A change of speed is scaled like a speed: 0.5 * 60 = 30.0.
    const float change = 0.5f;
    std::wstring speedChange;
    writeSpeedChangeText(speedChange, &change);
    EXPECT_EQ(speedChange, L"30.0");
}

TEST_F(NumberTextTest, FixedForms)
{
    // The nearest double to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(fixed2Text(1.005), L"1.00");
    EXPECT_EQ(fixed3Text(2.0), L"2.000");
    EXPECT_EQ(fixed3TrimmedText(2.5), L"2.5");
    EXPECT_EQ(fixed3TrimmedText(2.0), L"2");
    EXPECT_EQ(fixed4TrimmedText(0.12345), L"0.1235");
    // Small values keep two decimals, while 12.6 is rounded to a whole number.
    EXPECT_EQ(coarseNumberText(0.456), L"0.46");
    EXPECT_EQ(coarseNumberText(12.6), L"13");
    EXPECT_EQ(ratioText(0.5), L"0.5x");
    // A ratio is shown without its sign.
    EXPECT_EQ(ratioText(-2.0), L"2x");

    const double power = 50.0;
    const double none = 0.0;
    EXPECT_EQ(powerFrequencyText(&power, 1.0), L"50");
    // The second argument multiplies the frequency: 50 / 3 is cut to seven significant digits.
    EXPECT_EQ(powerFrequencyText(&power, 1.0 / 3.0), L"16.66667");
    EXPECT_EQ(powerFrequencyText(&none, 1.0), L"undef");
    EXPECT_EQ(powerFrequencyText(nullptr, 1.0), L"???");
}

TEST_F(NumberTextTest, PhasesInEitherRange)
{
    EXPECT_EQ(phaseText(-90.0), L"-90.0");
    EXPECT_EQ(phaseText(0.0), L"+0.0");
    // 45.25 is exact in binary and lies halfway between two texts; rounding to even gives 45.2.
    EXPECT_EQ(phaseText(45.25), L"+45.2");
    // In this range negative phases are moved up by a full turn, -90 + 360 = 270, and the plus
    // sign stays.
    settings().phaseRange = 1;
    EXPECT_EQ(phaseText(-90.0), L"+270.0");
    EXPECT_EQ(phaseText(90.0), L"+90.0");
}

TEST(NumberText, IntegersAndUnsigned)
{
    const int32_t negative = -7;
    // Larger than a signed 32-bit integer can hold, so a conversion through int32_t would show a
    // negative number.
    const uint32_t large = 4000000000u;
    const uint8_t half = 50;
    EXPECT_EQ(intText(-12), L"-12");
    EXPECT_EQ(intOrUnknownText(&negative), L"-7");
    EXPECT_EQ(intOrUnknownText(nullptr), L"???");
    EXPECT_EQ(uintOrUnknownText(&large), L"4000000000");
    EXPECT_EQ(uintOrUnknownText(nullptr), L"???");
    std::wstring text;
    writePercentText(text, &half);
    EXPECT_EQ(text, L"50%");
    writePercentText(text, nullptr);
    EXPECT_EQ(text, L"???");
}
