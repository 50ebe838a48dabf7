#pragma once

#include <cstdint>

// The marks a list row can carry before its label, in the symbol codes of the lists.
namespace listglyph {

inline constexpr uint8_t None = 0;
inline constexpr uint8_t Cross = 251;
inline constexpr uint8_t Tick = 252;

} // namespace listglyph
