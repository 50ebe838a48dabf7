#pragma once

// Sound and octave levels of older results were stored in dB; they are shown as linear values.

#include "core/measure/MeasParams.h"
#include "core/result/ResultHeader.h"

namespace k6200 {

// True when the result's levels were stored in dB (its linear flag is 0).
inline bool levelsInDecibels(const ResultHeader& result)
{
    return result.linearFlag == 0;
}

// reference x 10^(level / 20), the reference of the definition's unit; no value stays no value.
double linearLevel(double level, const MeasParams& params);

} // namespace k6200
