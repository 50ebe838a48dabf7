#pragma once

#include <cstdint>

// Colours as the drawing code keeps them outside the GUI: red in the low byte, then green, then
// blue (0x00BBGGRR). They become toolkit colours only where something is painted.
namespace k6200 {

constexpr uint32_t rgbColour(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

constexpr uint8_t redOf(uint32_t colour)
{
    return static_cast<uint8_t>(colour);
}
constexpr uint8_t greenOf(uint32_t colour)
{
    return static_cast<uint8_t>(colour >> 8);
}
constexpr uint8_t blueOf(uint32_t colour)
{
    return static_cast<uint8_t>(colour >> 16);
}

inline constexpr uint32_t white = rgbColour(255, 255, 255);
inline constexpr uint32_t black = rgbColour(0, 0, 0);
inline constexpr uint32_t red = rgbColour(255, 0, 0);
inline constexpr uint32_t blue = rgbColour(0, 0, 255);

} // namespace k6200
