#pragma once

// The fixed 256-colour map of the waterfall and three-dimensional graphs: index 0 black, through
// blue, violet, red, orange and yellow, to index 255 white.

#include <array>
#include <cstddef>
#include <cstdint>

namespace k6200 {

inline constexpr int32_t colourMapSize = 256;

// Colours in the 0x00BBGGRR form of core/skin/Colour.h.
const std::array<uint32_t, colourMapSize>& colourMap();
// Indexes below 0 take entry 0 and indexes above 255 entry 255.
uint32_t colourMapEntry(int32_t index);

} // namespace k6200
