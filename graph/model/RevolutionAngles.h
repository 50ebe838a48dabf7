#pragma once

// The angle of each sample of a waveform drawn once round per revolution: from the top of the
// circle, clockwise, one turn between two tacho pulses.

#include <cstdint>
#include <vector>

// Without two pulses to measure a turn, a known speed (Hz) turns by 2 pi f dt a sample, else the
// whole record is one turn. Samples before the first pulse take the first turn's step; samples
// after the last pulse keep the last one.
void revolutionAngles(std::vector<double>& angles, const uint8_t* tacho, int count, double speed, double samplePeriod);
