/*
 * Checks that typed frequency and speed texts come back in hertz whichever display unit is set.
 * The fixture binds its two members by address, so a test switches units by assigning to one.
 */
#include "core/units/DisplayUnitParse.h"

#include <gtest/gtest.h>

#include "core/units/DisplayUnits.h"
#include "core/units/Unit.h"

using namespace k6200;

namespace {

// Binds the display units to settings of the test's own and unbinds them (Hz) afterwards.
class DisplayUnitParse : public ::testing::Test {
protected:
    void SetUp() override { bindDisplayUnitSettings(&frequencySetting, &speedSetting); }
    // The bound settings die with the fixture, so the pointers must not outlive it.
    void TearDown() override { bindDisplayUnitSettings(nullptr, nullptr); }

    int32_t frequencySetting = UnitHertz;
    int32_t speedSetting = UnitRpm;
};

} // namespace

TEST_F(DisplayUnitParse, TypedValuesBecomeHertz)
{
    EXPECT_DOUBLE_EQ(parseFrequencyText(L"120.5"), 120.5);
    // 1500 RPM / 60 = 25 Hz.
    EXPECT_DOUBLE_EQ(parseSpeedText(L"1500"), 25.0);

    frequencySetting = UnitCpm;
    EXPECT_DOUBLE_EQ(parseFrequencyText(L"600"), 10.0);
    speedSetting = UnitHertz;
    EXPECT_DOUBLE_EQ(parseSpeedText(L" 24.5 Hz"), 24.5);
}

TEST_F(DisplayUnitParse, NoTextOrNoNumberGivesZero)
{
    EXPECT_EQ(parseFrequencyText(L""), 0.0);
    EXPECT_EQ(parseSpeedText(L""), 0.0);
    EXPECT_EQ(parseFrequencyText(L"fast"), 0.0);
}
