#pragma once

#include <array>
#include <span>

// The band-pass filters of the top octave (65536 Hz sampling) for 1, 3, 12 and 24 bands per
// octave. A record is the band's centre frequency followed by five biquads b0, b1, b2, a0, a1, a2,
// each of the form b = (g, 0, -g), a = (1, a1, a2); the cascade has unity gain at the centre.
// Written by tools/coefdesign, which documents the design.
namespace OctaveBandTables {

using Record = std::array<double, 31>;

// The records of one octave, index 0 the lowest band; empty for a count without tables.
std::span<const Record> forBands(int bandsPerOctave);

} // namespace OctaveBandTables
