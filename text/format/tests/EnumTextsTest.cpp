#include "text/format/BalancerEnumTexts.h"
#include "text/format/GraphEnumTexts.h"
#include "text/format/MachineEnumTexts.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/RowLabels.h"
#include "text/format/SettingsEnumTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/project/BearingSetting.h"
#include "core/util/OrdersParam.h"
#include "platform/WideText.h"
#include "text/format/tests/ValueTextTest.h"

using EnumTextsTest = text_testing::ValueTextTest;

namespace {

// The text is a function, not a finished string, so it is produced when expectTexts reaches the
// row; what names the row in a failure message.
struct Case {
    const char* what;
    std::function<std::wstring()> text;
    const wchar_t* expected;
};

// Calls the functions before it returns, so rows may capture locals of the test by reference.
void expectTexts(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(c.text(), c.expected) << c.what;
    }
}

// T sets the width and sign of the field the code is read from, so rows can pass uint32_t,
// int32_t, uint8_t or bool to the same kind of writer. The pointer refers to the local parameter
// and is used only during the call.
template <typename T> std::wstring written(void (*write)(std::wstring&, BoundCode), T code)
{
    // Old content that must vanish: a writer that appended, or left the text alone for an unknown
    // code, would fail the comparison.
    std::wstring text = L"old";
    write(text, &code);
    return text;
}

} // namespace

TEST_F(EnumTextsTest, MeasurementTypesAndUnknownCodes)
{
    std::wstring text = L"old";
    writeDataTypeText(text, nullptr);
    EXPECT_EQ(text, L"???");
    for (uint32_t unlisted : { 0u, 5u, 8u, 26u, 29u, 1000u }) {
        EXPECT_EQ(dataTypeText(&unlisted), L"???") << unlisted;
    }
    expectTexts({
        { "overall", [] { return written(writeDataTypeText, 1u); }, L"overall" },
        { "g-demod time", [] { return written(writeDataTypeText, 14u); }, L"g-demod time" },
        { "ultrasound", [] { return written(writeDataTypeText, 27u); }, L"ultrasound" },
        { "filtered orbit", [] { return written(writeDataTypeText, 28u); }, L"filtered orbit" },
        { "an int field too", [] { return written(writeDataTypeText, int32_t{ 9 }); }, L"orders" },
    });
}

TEST_F(EnumTextsTest, MeasurementDefinitionChoices)
{
    // The first field adds the half order and the second is the last order, so { 0, 10 } reads
    // "1-10" and { 1, 5 } reads "1/2,1-5". As a single order, 0 stands for that half.
    const OrdersParam orders{ 0, 10 };
    const OrdersParam halfOrders{ 1, 5 };
    // Rate code 2 divides by 16, and code 1 by 8 in the language test below.
    const uint8_t rateCode = 2;
    const uint8_t otherRate = 9;
    // Detection and detection kind are separate code lists: 1 is "0-P" in one and "True 0-P" in
    // the other, and averaging is split the same way. Passing a code to the wrong writer would
    // therefore give a believable but different text.
    expectTexts({
        { "detection 1", [] { return written(writeDetectionText, 1u); }, L"0-P" },
        { "detection 3", [] { return written(writeDetectionText, 3u); }, L"???" },
        { "detection kind 1", [] { return written(writeDetectionKindText, 1u); }, L"True 0-P" },
        { "detection kind 7", [] { return written(writeDetectionKindText, 7u); }, L"Scaled P-P" },
        { "averaging 1", [] { return written(writeAveragingText, 1u); }, L"peak hold" },
        { "averaging kind 3", [] { return written(writeAveragingKindText, 3u); }, L"median" },
        { "result type 2", [] { return written(writeFrespResultTypeText, 2u); }, L"H3" },
        { "window 0", [] { return written(writeWindowText, 0u); }, L"hanning" },
        { "window 1", [] { return written(writeWindowText, 1u); }, L"rectangular" },
        { "octave range 1", [] { return written(writeOctaveRangeText, 1u); }, L"low" },
        { "octave fraction 2", [] { return written(writeOctaveFractionText, 2u); }, L"1/12" },
        { "weighting 0", [] { return written(writeFrequencyWeightingText, 0u); }, L"none" },
        { "weighting 3", [] { return written(writeFrequencyWeightingText, 3u); }, L"C" },
        { "weighting 5", [] { return written(writeFrequencyWeightingText, 5u); }, L"???" },
        { "orders", [&] { return orderRangeText(&orders); }, L"1-10" },
        { "half orders", [&] { return orderRangeText(&halfOrders); }, L"1/2,1-5" },
        { "no orders", [] { return orderRangeText(nullptr); }, L"???" },
        { "order 0", [] { return orderText(0); }, L"1/2" },
        { "order 3", [] { return orderText(3); }, L"3" },
        { "speed rate", [&] { return rateDivisorText(&rateCode, true); }, L"speed / 16" },
        { "frequency rate", [&] { return rateDivisorText(&otherRate, false); }, L"frequency / 4" },
        { "no rate", [] { return rateDivisorText(nullptr, true); }, L"???" },
        { "speed detection", [] { int32_t m = 1; return speedDetectionText(&m); }, L"frequency" },
    });
}

// Several of these texts give zero or one a meaning of its own. A trend length of 0 is "auto",
// another length of 0 is "undef", and a count of 1 is "off" because counting starts to matter at
// 2.
TEST_F(EnumTextsTest, SettingsChoices)
{
    expectTexts({
        { "trigger mode", [] { return written(writeTriggerModeText, 1u); }, L"retrig" },
        { "trigger source", [] { return written(writeTriggerSourceText, 5u); }, L"manual sequential" },
        { "run-up mode", [] { return written(writeRunupModeText, 4u); }, L"time or speed" },
        { "edge", [] { return written(writeTrigEdgeText, 1u); }, L"falling" },
        { "record start", [] { return written(writeRecTriggerText, 2u); }, L"amplitude" },
        { "route button", [] { int32_t b = 1; return routeStartButtonText(&b); }, L"start next" },
        { "units", [] { return written(writeUnitsSystemText, int32_t{ 2 }); }, L"both" },
        { "scheme 1", [] { int32_t s = 1; return colorSchemeText(&s, L"Mine"); }, L"white" },
        { "scheme 2", [] { int32_t s = 2; return colorSchemeText(&s, L"Mine"); }, L"Mine" },
        { "scheme 3", [] { int32_t s = 3; return colorSchemeText(&s, L"Mine"); }, L"???" },
        { "white keys", [] { return buttonTextColorText(0xFFFFFF); }, L"white" },
        { "other colour", [] { return buttonTextColorText(0x000001); }, L"???" },
        { "phase range", [] { int32_t r = 0; return phaseRangeText(&r); }, L"-180°;180°" },
        { "analysis start", [] { return written(writeRecAnalysisStartText, int32_t{ 3 }); }, L"ask" },
        { "trend auto", [] { int32_t m = 0; return trendLengthText(&m); }, L"auto" },
        { "trend minutes", [] { int32_t m = 30; return trendLengthText(&m); }, L"30" },
        { "length undef", [] { uint32_t l = 0; return lengthOrUndefText(&l); }, L"undef" },
        { "length unsigned", [] { uint32_t l = 4000000000u; return lengthOrUndefText(&l); }, L"4000000000" },
        { "time unit", [] { return written(writeTimeUnitText, int32_t{ 1 }); }, L"hours" },
        { "time axis", [] { int32_t a = 1; return trendTimeAxisText(&a); }, L"real time" },
        { "on", [] { return written(writeOnOffText, uint8_t{ 7 }); }, L"on" },
        { "off", [] { return written(writeOnOffText, uint8_t{ 0 }); }, L"off" },
        { "bool yes", [] { return written(writeYesNoText, true); }, L"yes" },
        { "no flag", [] { return onOffText(nullptr); }, L"???" },
        { "count 1", [] { return written(writeCountOrOffText, uint8_t{ 1 }); }, L"off" },
        { "count 2", [] { return written(writeCountOrOffText, uint8_t{ 2 }); }, L"2" },
        { "subtype", [] { return subtypeText(14); }, L"ISO SPECTRUM" },
        { "subtype 16", [] { return subtypeText(16); }, L"???" },
        { "module 0", [] { return moduleTitleText(0); }, L"Main_Screen" },
        { "module 9", [] { return moduleTitleText(9); }, L"Octave_Analysis" },
        { "module 15", [] { return moduleTitleText(15); }, L"" },
        { "module name", [] { return moduleNameText(10); }, L"calib" },
        { "module name -1", [] { return moduleNameText(-1); }, L"" },
        { "notices", [] { return noticesMarkText(true); }, L"(N)" },
        { "no notices", [] { return noticesMarkText(false); }, L"" },
    });
}

// Some graph texts need two codes, and the first decides how the second is read.
TEST_F(EnumTextsTest, GraphChoices)
{
    expectTexts({
        { "scale", [] { return written(writeScaleModeText, 2u); }, L"user" },
        { "axis", [] { return written(writeAxisScaleText, 2u); }, L"dB" },
        { "fresp view", [] { return written(writeFrespViewText, 7u); }, L"amplitudes" },
        { "orbit of a centre line", [] { uint32_t v = 0; return orbitViewText(16, &v); }, L"center line" },
        { "orbit of an orbit", [] { uint32_t v = 0; return orbitViewText(3, &v); }, L"orbit" },
        { "orbit XY", [] { uint32_t v = 2; return orbitViewText(16, &v); }, L"XY" },
        { "aps view", [] { return written(writeApsViewText, 5u); }, L"trend3D_t" },
        { "orders view", [] { uint32_t v = 1; return ordaViewText(&v); }, L"orders" },
        { "spectrum view", [] { return written(writeSpecViewText, 1u); }, L"cascade" },
        { "spectrum part", [] { return written(writeSpecPartText, 1u); }, L"time" },
        { "axis z", [] { return written(writeAxisZText, 2u); }, L"regular" },
        { "cursor kind", [] { return written(writeCursorKindText, 2u); }, L"sideband" },
        { "cursor type", [] { return written(writeCursorTypeText, 1u); }, L"periodic" },
        { "coherence", [] { uint8_t q = 2; return primaryCursorText(0, &q); }, L"coherence" },
        { "imag", [] { uint8_t q = 1; return primaryCursorText(1, &q); }, L"imag" },
        { "real", [] { uint8_t q = 0; return primaryCursorText(1, &q); }, L"real" },
        { "phase", [] { uint8_t q = 1; return primaryCursorText(3, &q); }, L"phase" },
        { "amplitude", [] { uint8_t q = 9; return primaryCursorText(3, &q); }, L"amplitude" },
        { "no quantity", [] { return primaryCursorText(1, nullptr); }, L"???" },
        { "probe B", [] { uint8_t a = 1; return cursorAxisText(1, &a); }, L"B" },
        { "axis X", [] { uint8_t a = 0; return cursorAxisText(0, &a); }, L"X" },
    });
}

// The bearing name depends on the source stored with the bearing, so one object is checked three
// times with its source changed in between.
TEST_F(EnumTextsTest, BalancerMachineAndBearingChoices)
{
    k6200::BearingSetting bearing;
    bearing.source = k6200::BearingSetting::FromDatabase;
    // wcsncpy fills the rest of the field with zeros, but adds no terminator to a name as long as
    // the capacity.
    std::wcsncpy(bearing.bearing.name, L"6205-2RS", k6200::BearingRecord::nameCapacity);
    // An ISO class packs two values in a byte: the low four bits are the group and 0x40 marks a
    // flexible foundation. So 0x42 is group 2, flexible, and 0x01 is group 1, rigid; group 5 makes
    // the whole class "not used". Some codes run against expectation: 0 means "yes" for removing
    // the trial mass, two blades count as "not used", and the unknown race 255 reads as "inner".
    expectTexts({
        { "2 blades", [] { uint8_t b = 2; return bladeCountText(&b); }, L"not used" },
        { "3 blades", [] { uint8_t b = 3; return bladeCountText(&b); }, L"3" },
        { "remove trial", [] { return written(writeRemoveTrialText, uint8_t{ 0 }); }, L"yes" },
        { "planes", [] { return planesText(2); }, L"dual" },
        { "arrangement 6", [] { return written(writeRotorArrangementText, int32_t{ 6 }); }, L"overhung rotor" },
        { "arrangement 2", [] { return written(writeRotorArrangementText, int32_t{ 2 }); }, L"inside rotor" },
        { "arrangement 7", [] { return written(writeRotorArrangementText, int32_t{ 7 }); }, L"???" },
        { "rotation", [] { int32_t r = 1; return rotationText(&r); }, L"CCW" },
        { "inputs", [] { uint8_t f = 1; return inputsText(&f); }, L"single" },
        { "masses", [] { uint8_t f = 0; return balancingMassesText(&f); }, L"add (mount)" },
        { "mode", [] { return written(writeMeasModeText, int32_t{ 0 }); }, L"online meter" },
        { "run", [] { return balancerRunText(2, false); }, L"Run 2" },
        { "trim", [] { return balancerRunText(3, true); }, L"Trim 3" },
        { "group 0", [] { return written(writeIsoGroupText, uint8_t{ 0 }); }, L"undef" },
        { "group 4", [] { return written(writeIsoGroupText, uint8_t{ 4 }); }, L"4" },
        { "class 0x42", [] { uint8_t c = 0x42; return isoClassText(&c); }, L"Group2, Flexible" },
        { "class 0x01", [] { uint8_t c = 0x01; return isoClassText(&c); }, L"Group1, Rigid" },
        { "class 0x05", [] { uint8_t c = 0x05; return isoClassText(&c); }, L"not used" },
        { "no class", [] { return isoClassText(nullptr); }, L"???" },
        { "source", [] { return written(writeBearingSourceText, uint8_t{ 1 }); }, L"user" },
        { "race 0", [] { uint8_t r = 0; return rotatingRaceText(&r); }, L"inner" },
        { "race 1", [] { uint8_t r = 1; return rotatingRaceText(&r); }, L"outer" },
        { "race 255", [] { uint8_t r = 255; return rotatingRaceText(&r); }, L"inner" },
        { "database bearing", [&] { return bearingNameText(&bearing); }, L"6205-2RS" },
        { "labels", [] { return positionLabel() + pulsesPerRotationLabel(); }, L"Position[°]Pulses per Rotation" },
    });
    // The database name is still in the record, so "user" and then "undef" prove that the source
    // alone decides whether it is shown.
    bearing.source = k6200::BearingSetting::GeometryOnly;
    EXPECT_EQ(bearingNameText(&bearing), L"user");
    bearing.source = k6200::BearingSetting::NoBearing;
    EXPECT_EQ(bearingNameText(&bearing), L"undef");
}

// Translations are not always shown as loaded, since some texts adapt them to their place in the
// label.
TEST_F(EnumTextsTest, TranslatedChoicesFollowTheLanguage)
{
    // The entries differ on purpose from the expected texts: "Skupina " ends in a blank, "pružný"
    // begins with a small letter and "Otáčky" with a capital.
    load(L"[Common]\nSpeed=Otáčky\n\n[MeasDlg]\nDataTypeSpec=spektrum\n\n"
         L"[IsoSettingsDlg]\nGroup=Skupina \nFoundationFlexible=pružný\n\n[MenuProject]\nNotices=Poznámky\n");
    const uint32_t spectrum = 4;
    // 0x43 is 0x40 for flexible plus group 3.
    const uint8_t packed = 0x43;
    const uint8_t rate = 1;
    EXPECT_EQ(dataTypeText(&spectrum), L"spektrum");
    // The blank after the group word is gone before the number, and the foundation word gets a
    // capital after the comma.
    EXPECT_EQ(isoClassText(&packed), L"Skupina3, Pružný");
    // The mark takes the first letter of the translated word, so "Poznámky" turns "(N)" into
    // "(P)".
    EXPECT_EQ(noticesMarkText(true), L"(P)");
    // The speed word is put in small letters here, and rate code 1 gives the divisor 8.
    EXPECT_EQ(rateDivisorText(&rate, true), L"otáčky / 8");
}
