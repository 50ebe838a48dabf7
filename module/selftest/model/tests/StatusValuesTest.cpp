/*
 * Checks the conversions of raw status words at their limits, and the clamping of the stroboscope
 * frequency.
 */
#include <gtest/gtest.h>

#include "module/selftest/model/StatusValues.h"

namespace {

TEST(StatusValues, TemperatureTexts)
{
    // 14658 * 0.02 - 273.15 is 20.01. 0x7FFF is the last word taken as a temperature and 0x8000
    // the first one shown as an error.
    const struct {
        uint16_t word;
        const wchar_t* text;
    } cases[] = {
        { 14658, L"20.0 °C" },
        { 0x7FFF, L"382.2 °C" },
        { 0x8000, L"error (0x8000)" },
        { 0xE12C, L"error I2C (0xe12c)" },
        { 0, L"-273.1 °C" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusValues::temperatureText(c.word), c.text) << c.word;
    }
}

TEST(StatusValues, BatteryAndPeriod)
{
    EXPECT_NEAR(statusValues::batteryVolts(52428), 6.84, 0.001);
    EXPECT_EQ(statusValues::voltageText(statusValues::batteryVolts(52428)), L"6.84 V");
    EXPECT_EQ(statusValues::periodFrequency(0), 0.0);
    EXPECT_DOUBLE_EQ(statusValues::periodFrequency(4194304), 3.0);
}

TEST(StroboOutput, StaysWithinTheFlashRange)
{
    StroboOutput output;
    output.setHertz(111.0);
    output.step(1.0);
    EXPECT_EQ(output.hertz, 111.0);
    output.setHertz(1.0);
    output.step(-1.0);
    EXPECT_EQ(output.hertz, 1.0);
    output.step(1.0 / 60);
    // A step of 1/60 Hz is one revolution per minute, here from 60 to 61.
    EXPECT_DOUBLE_EQ(output.hertz * 60, 61.0);
    output.tacho = true;
    // About 166.7 Hz, so it is held at 111, and setting it ends the tacho mode.
    output.setHertz(10000.0 / 60);
    EXPECT_FALSE(output.tacho);
    EXPECT_EQ(output.hertz, 111.0);
}

} // namespace
