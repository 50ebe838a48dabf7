#pragma once

#include <cstdint>

// How well a text reads on its background: the contrast ratio of two colours (0x00BBGGRR) as the
// web's accessibility guidelines define it, from 1 (the same) to 21 (black on white). Ordinary texts
// want 4.5, large ones 3.
double contrastRatio(uint32_t colourA, uint32_t colourB);

inline constexpr double legibleContrast = 4.5;
inline constexpr double legibleLargeContrast = 3.0;

// The colour darkened step by step until it reads against the other (a text on a background, or
// a background under a text).
uint32_t darkenedUntilLegible(uint32_t colour, uint32_t against);
