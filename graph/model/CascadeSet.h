#pragma once

// The stored spectra a cascade or spectrograph shows: about N of the results in a time range,
// evenly spread with the last among them, ordered and placed on the third axis by time,
// speed or result number.

#include <cstdint>
#include <vector>

#include "graph/model/AxisRanges.h"

// Indexes from first taken with the step (last - first + 1) / n (at least 1); a step that would
// reach past last takes last instead. n below 1 counts as 1.
std::vector<int> cascadePicks(int first, int last, int n);

struct CascadeEntry {
    double seconds = 0.0; // after the trend's start
    double speed = 0.0;
    int32_t number = 0; // in the result index
    std::vector<double> amplitudes;
};

enum class CascadeAxis { Time = 0, Speed = 1, Number = 2 };

// Sorts the entries for the axis and gives each its third-axis value and the full range; a
// time axis runs from 0 to the seconds of the trend's end.
void rangeCascade(
    std::vector<CascadeEntry>& entries, CascadeAxis axis, double endSeconds, std::vector<double>& z, ValueRange& full);
