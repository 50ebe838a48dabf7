/*
 * Converts the raw words of a status reply to volts, temperature text and hertz, and keeps a
 * requested stroboscope frequency within its limits.
 */
#include "module/selftest/model/StatusValues.h"

#include <algorithm>

#include "core/units/ReadingText.h"

namespace statusValues {

namespace {

constexpr uint16_t I2cErrorWord = 0xE12C;
constexpr uint16_t HighestGoodWord = 0x7FFF;
constexpr double PeriodClockHz = 12582912.0;

} // namespace

double batteryVolts(uint16_t word)
{
    // 52428 gives about 6.84 V.
    return word / 65536.0 * 8.55;
}

std::wstring temperatureText(uint16_t word)
{
    k6200::TemperatureReading reading;
    reading.rawCode = word;
    reading.celsius = word * 0.02 - 273.15;
    // This word also lies above HighestGoodWord, so both flags are set for it.
    reading.i2cError = word == I2cErrorWord;
    reading.error = word > HighestGoodWord;
    return k6200::temperatureReadingText(reading);
}

std::wstring voltageText(double volts)
{
    return k6200::voltageReadingText({ volts });
}

double periodFrequency(uint32_t periodCount)
{
    // 4194304 counts give 3 Hz.
    return periodCount == 0 ? 0.0 : PeriodClockHz / periodCount;
}

} // namespace statusValues

void StroboOutput::setHertz(double value)
{
    tacho = false;
    hertz = std::clamp(value, MinHz, MaxHz);
}

void StroboOutput::step(double deltaHertz)
{
    setHertz(hertz + deltaHertz);
}
