#pragma once

// Texts of the readings that the self-test screens show. English only until the language
// sections take them over.

#include <cstdint>
#include <string>

namespace k6200 {

struct TemperatureReading {
    int32_t rawCode = 0;
    double celsius = 0.0;
    bool error = false;
    bool i2cError = false;
};

struct VoltageReading {
    double volts = 0.0;
};

std::wstring temperatureReadingText(const TemperatureReading& reading);
std::wstring voltageReadingText(const VoltageReading& reading);

} // namespace k6200
