/*
 * Formats a temperature or voltage as text, giving the raw code instead of the temperature when an
 * error flag is set.
 */
#include "core/units/ReadingText.h"

#include "core/util/Printf.h"

namespace k6200 {

std::wstring temperatureReadingText(const TemperatureReading& reading)
{
    // Tested first, so the I2C text wins when both flags are set.
    if (reading.i2cError) {
        return printfText(std::wstring_view(L"error I2C (0x%x)"), reading.rawCode);
    }
    if (reading.error) {
        return printfText(std::wstring_view(L"error (0x%x)"), reading.rawCode);
    }
    return printfText(std::wstring_view(L"%.1f \u00B0C"), reading.celsius);
}

std::wstring voltageReadingText(const VoltageReading& reading)
{
    return printfText(std::wstring_view(L"%.2f V"), reading.volts);
}

} // namespace k6200
