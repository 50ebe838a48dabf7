/*
 * Checks the texts built from units and sensors: unit names, axis and row labels, messages and
 * sensor summaries. Each test passes small hand-made inputs to the text functions and compares
 * whole strings, so spacing and punctuation count as well. Some labels also depend on the live
 * settings or the shared instrument state; the fixture resets the settings around each test, while
 * a test that changes the instrument state has to put it back itself.
 */
#include "text/format/SensorText.h"
#include "text/format/UnitText.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/units/Unit.h"
#include "text/format/tests/ValueTextTest.h"

using UnitTextTest = text_testing::ValueTextTest;
using k6200::Unit;

namespace {

// The code page tells how the bytes of the text are to be read; the ASCII texts below work with
// the default.
Unit userUnit(const char* text, uint32_t codePage = 1252)
{
    Unit unit;
    unit.setUserChars(text, codePage);
    return unit;
}

} // namespace

TEST_F(UnitTextTest, UnitTexts)
{
    const Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    const Unit micrometre(k6200::UnitMetre, k6200::PrefixMicro);
    const Unit digits = userUnit("2g");
    const Unit empty = userUnit("");
    // The 's' is no hexadecimal digit, so the second escape ends before it. In code page 1252 the
    // first byte would be a different letter, which makes this case depend on the code page being
    // kept with the unit.
    const Unit czech = userUnit("\xe8\xe1st", 1250); // "část" in the user's own code page
    EXPECT_EQ(unitText(&velocity), L"mm/s");
    EXPECT_EQ(unitText(&micrometre), L"µm");
    // A user text that starts with a digit is expected with a space in front, unlike the one that
    // starts with a letter below.
    EXPECT_EQ(unitText(&digits), L" 2g");
    EXPECT_EQ(unitText(&empty), L"-");
    EXPECT_EQ(unitText(&czech), L"část");
    EXPECT_EQ(unitText(nullptr), L"???");
    EXPECT_EQ(userUnitText(&czech), L"část");
    EXPECT_EQ(userUnitText(nullptr), L"???");

    const int32_t hertz = k6200::UnitHertz;
    // An index beyond the unit table gives a fixed text, distinct from the one for a null pointer.
    const int32_t outside = 99;
    EXPECT_EQ(unitTableNameText(&hertz), L"Hz");
    EXPECT_EQ(unitTableNameText(&outside), L"not unit");
    EXPECT_EQ(unitTableNameText(nullptr), L"???");
    EXPECT_EQ(decibelReferenceText(&velocity), L"1e-06mm/s");
    EXPECT_EQ(decibelReferenceText(nullptr), L"");
}

TEST_F(UnitTextTest, UnitLabels)
{
    const Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    const uint32_t zeroPeak = 1;
    const uint32_t decibelAxis = 2;
    const uint32_t linearAxis = 0;
    EXPECT_EQ(unitLabelText(&velocity, &zeroPeak, &linearAxis, false, false, false, nullptr), L"mm/s 0-P");
    // With the same unit and detection value, this variant adds "True", which the plain label
    // above leaves out.
    EXPECT_EQ(unitLabelOfKindText(&velocity, &zeroPeak, nullptr, false, false, false, nullptr), L"mm/s True 0-P");
    EXPECT_EQ(unitLabelText(&velocity, nullptr, nullptr, false, false, false, nullptr), L"mm/s");
    // The axis value alone turns the label into decibels, and the unit disappears from it.
    EXPECT_EQ(unitLabelText(&velocity, nullptr, &decibelAxis, false, false, false, nullptr), L"dB");
    EXPECT_EQ(unitLabelText(&velocity, nullptr, nullptr, false, true, true, nullptr), L"dB/1e-06mm/s");
    // A given title takes the place of the unit, but the detection suffix still follows it.
    EXPECT_EQ(unitLabelText(&velocity, &zeroPeak, nullptr, false, false, false, L"Speed"), L"Speed 0-P");
    EXPECT_EQ(unitLabelText(&velocity, &zeroPeak, nullptr, true, false, false, nullptr), L"");
    // Without a unit the label stays empty even though a title and a detection are given; only the
    // decibel case below still yields a text, without a reference.
    EXPECT_EQ(unitLabelText(nullptr, &zeroPeak, nullptr, false, false, false, L"Speed"), L"");
    EXPECT_EQ(unitLabelText(nullptr, nullptr, nullptr, false, true, true, nullptr), L"dB");
}

TEST_F(UnitTextTest, RowLabelsWithUnits)
{
    const Unit volt(k6200::UnitVolt);
    EXPECT_EQ(sensitivityLabel(L"g"), L"Sensitivity[mV/g]");
    EXPECT_EQ(sensitivityLabel(nullptr), L"Sensitivity[mV/-]");
    EXPECT_EQ(dcOffsetLabel(), L"Offset[mV]");
    EXPECT_EQ(speedChangeLabel(), L"Speed Change[Hz]");
    EXPECT_EQ(samplingFrequencyLabel(), L"Sampling Frequency[Hz]");
    EXPECT_EQ(powerFrequencyLabel(L"Hz"), L"Power/Line Frequency[Hz]");
    EXPECT_EQ(amplitudeTriggerLevelLabel(&volt), L"Ampl Trig Level[V]");
    EXPECT_EQ(amplitudeTriggerLevelLabel(nullptr), L"Ampl Trig Level[-]");

    auto& state = k6200::InstrumentState::instance();
    // The fixture does not restore the instrument state, so the flag is saved here and put back
    // below. EXPECT_EQ does not leave the test on a failure, so the restoring line is still
    // reached.
    const bool saved = state.dcInputInMilliamps;
    state.dcInputInMilliamps = true;
    EXPECT_EQ(dcSensitivityLabel(L"mm"), L"Sensitivity[mA/mm]");
    EXPECT_EQ(dcOffsetLabel(), L"Offset[mA]");
    state.dcInputInMilliamps = false;
    EXPECT_EQ(dcSensitivityLabel(L"mm"), L"Sensitivity[mV/mm]");
    state.dcInputInMilliamps = saved;

    // The same label read Hz above under the factory settings; the fixture undoes this change
    // afterwards.
    settings().speedUnit = k6200::UnitRpm;
    EXPECT_EQ(speedChangeLabel(), L"Speed Change[RPM]");
}

TEST_F(UnitTextTest, UnitMessages)
{
    const Unit velocity(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    const Unit volt(k6200::UnitVolt);
    // Channels are counted from zero here and from one in the text, so 2 shows as ch3; a null
    // channel shows as ch0.
    const uint8_t channel = 2;
    EXPECT_EQ(unitNotAvailableText(1, &velocity), L"overall in mm/s is not available");
    EXPECT_EQ(unitUnrelatedText(4, &velocity, &volt, &channel),
        L"spectrum in mm/s is not available for sensor unit (V-ch3)");
    EXPECT_EQ(unitUnrelatedText(4, &velocity, &volt, nullptr),
        L"spectrum in mm/s is not available for sensor unit (V-ch0)");
}

TEST_F(UnitTextTest, SensorTexts)
{
    struct Case {
        const char* name;
        int axis;
        const wchar_t* text;
    };
    // Axes 1 and 2 add A and B, and 3 to 5 add triax X, Y and Z. The values 0 and 6 leave the name
    // alone. A name that already contains "Triax" does not get the word twice, and an empty name
    // leaves no leading space.
    const Case cases[] = {
        { "Pump", 3, L"Pump triax X" },
        { "Triax 7", 4, L"Triax 7 Y" },
        { "", 1, L"A" },
        { "", 5, L"triax Z" },
        { "Probe", 2, L"Probe B" },
        { "Ložisko", 0, L"Ložisko" },
        { "Pump", 6, L"Pump" },
    };
    for (const Case& c : cases) {
        std::wstring text;
        writeSensorAxisText(text, c.name, c.axis);
        EXPECT_EQ(text, c.text) << c.name << " axis " << c.axis;
    }

    k6200::SensorAC ac = k6200::SensorAC::accelerometerDefault();
    ac.icp = 1;
    ac.angle = 45.0f;
    // The summary is appended to what the string already holds, so the prefix must survive. The
    // later cases clear the string first for the same reason.
    std::wstring summary = L"A: ";
    acSensorSummaryText(summary, ac);
    EXPECT_EQ(summary, L"A: 100 mV / g, ICP on, 45°");
    // FLT_MAX stands for an angle that is not set, so the angle part is left out.
    ac.angle = FLT_MAX;
    ac.icp = 0;
    summary.clear();
    acSensorSummaryText(summary, ac);
    EXPECT_EQ(summary, L"100 mV / g, ICP off");

    k6200::SensorDC dc;
    dc.sensitivity = 10.0f;
    dc.offset = 0.5f;
    dc.unit = Unit(k6200::UnitVolt);
    summary.clear();
    dcSensorSummaryText(summary, dc);
    EXPECT_EQ(summary, L"10 mV / V, 0.5 mV");
    dc.angle = -90.0f;
    summary.clear();
    dcSensorSummaryText(summary, dc);
    EXPECT_EQ(summary, L"10 mV / V, 0.5 mV, -90°");

    // Fractions are cut off toward zero, not rounded: 10.9 gives 10 and -45.5 gives -45.
    EXPECT_EQ(sensorPositionsErrorText(10.9f, -45.5f),
        L"Positions of sensors A = 10° and B = -45° do not enable orbit graph.");
    // Neither FLT_MAX nor NaN fits an integer, so both are shown as 0.
    EXPECT_EQ(sensorPositionsErrorText(FLT_MAX, std::numeric_limits<float>::quiet_NaN()),
        L"Positions of sensors A = 0° and B = 0° do not enable orbit graph.");
}
