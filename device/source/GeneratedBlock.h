#pragma once

#include <array>
#include <cstdint>

// Pieces of the sample blocks that the demo and synthetic sources build in the measuring unit's
// layout: 24-bit sample codes and the 16-byte trailer.

// The code of a value in sample units, as a unit with its full scale at 6900 would send it:
// value x 2^22 / 6900 truncated; above 12000 the largest code, below -12000 the code of -12000.
int32_t scaleSample(double value);
// Three bytes, least significant first.
void writeSample24(uint8_t* at, int32_t code);

// The trailer of generated blocks: "Orv", a counter from 0 at every reader start, three zero
// bytes, four fixed DC words and the check byte.
class GeneratedTrailer {
public:
    static constexpr uint32_t Size = 16;

    void restart();
    // Writes the trailer of the next block and advances the counter.
    void append(uint8_t* at);

private:
    std::array<uint8_t, Size> bytes_ {};
};
