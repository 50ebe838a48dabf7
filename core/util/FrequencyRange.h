#pragma once

// The thirteen frequency ranges of the measuring units: each analysis band's upper edge (fmax)
// belongs to one, sampled at 2.56 x fmax, except the ultrasonic range 90000 Hz at 196608/s.

#include <cstdint>

namespace k6200 {

struct FrequencyRange {
    float fmax; // Hz
    int32_t samplingRate; // samples per second
};

inline constexpr int frequencyRangeCount = 13;
// The ultrasonic range's rate, the highest a unit samples at.
inline constexpr int32_t ultrasonicRate = 196608;
const FrequencyRange& frequencyRange(int index);

// The smallest range whose fmax reaches the request (above 25600: the ultrasonic range).
// False, outputs untouched, for a null request or one that is not a number.
bool roundFmaxToRange(const float* requestedFmax, float* fmax, int32_t* samplingRate);
// The rate of roundFmaxToRange; 0 for a request that is not a number.
int32_t samplingRateForFmax(float fmax);
// The range of one of the thirteen rates; false, outputs untouched, for any other rate.
bool rangeFromSamplingRate(const int32_t* samplingRate, float* fmax, int32_t* rate);
// The fmax of the rate cut to an integer (12 for 32); 0 for a rate not in the table.
int32_t fmaxForSamplingRate(int32_t samplingRate);
// Halvings from rate a down to rate b (negative when b lies above a); -1 when a is the
// ultrasonic rate or either rate is not in the table.
int decimationSteps(int32_t a, int32_t b);
// True when b is reached from a by halving (or equals it); the ultrasonic rate only to itself.
bool canDecimate(int32_t a, int32_t b);
void setFlagBits(bool on, int32_t* value, int32_t mask);

} // namespace k6200
