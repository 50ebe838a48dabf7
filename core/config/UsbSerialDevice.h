#pragma once

#include <cstdint>
#include <string_view>

// The USB serial converter through which the calibration page talks to the calibration station.
namespace k6200::usbSerial {

inline constexpr std::string_view description = "USB Serial Converter";
inline constexpr uint32_t baudRate = 115200;

} // namespace k6200::usbSerial
