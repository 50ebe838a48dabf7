#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the calibration station's measurement hands out, copied by value between the measuring
// loop, the serial line and the display. Results compare by stamp only.
struct KpResult {
    uint32_t stamp = 0;
    std::vector<double> values; // RMS per finished measurement, in the output unit
    std::vector<double> frequencies; // Hz, one per value
    // The filtered, scaled samples of the last measurement; while settling, the filtered
    // settling samples so far.
    std::vector<double> samples;
    std::vector<double> series4;
    std::vector<double> series5;

    // The count of values, the values, the count of frequencies and the frequencies, each
    // followed by a blank; numbers in six significant digits.
    std::string toText() const;
};

// The millisecond tick count for a new stamp, moved on by one where the tick has not moved since
// the last stamp, so two changes never share a stamp.
uint32_t nextStamp();
